"""File names that hold every byte a name can hold, names of 255 bytes and
invalid UTF-8: each entry lists in its own cell, so the rows come out as the
entry count says, and no byte of a name reaches the output as a control."""
import math

import pytest

from fault_util import body_rows, c1_controls, foreign_control_bytes
from harness import run_pipe, run_pty
from listing_screen import names_folder

NAMES = [b"x" + bytes([v]) + b"y" for v in range(1, 256) if v != ord("/")] + [
    b"a" * 255,
    b"b" * 251 + b".txt",
    b"." * 255,
    "\u00e9".encode() * 127 + b"x",          # 255 bytes of two-byte characters
    "\u20ac".encode() * 85,                   # 255 bytes, no code page 437 character
    b"\xc3(", b"\xa0\xa1", b"\xe2\x28\xa1", b"\xf0\x90\x28\xbc", b"\xf8\xa1\xa1\xa1\xa1",
    b"\xc0\xaf", b"\xed\xa0\x80", b"\xf4\x90\x80\x80", b"\xfe\xff", b"cut\xe2\x82",
    b"\xc2\x9b2J", b"\xc2\x85next", b"\x1b[2J\x1b[H", b"\x1b]0;title\x07", b"\x1bPq\x1b\\",
    b"\xe2\x80\xaeright-to-left", b"bell\x07\x07", b"back\x08\x08\x08",
    b"\r\n\r\n", b"\x7fdel", b"\x0e\x0fshift",
]


@pytest.fixture(scope="module")
def hostile(tmp_path_factory):
    """A folder with the names above; the settings file (pause off) lives on
    PATH, so the folder holds nothing else."""
    return names_folder(tmp_path_factory.mktemp("hostile"), NAMES)


def check_summary(lines):
    assert any(line.lstrip().startswith("%d files totalling" % len(NAMES)) for line in lines)


@pytest.mark.parametrize("columns", [2, 3, 4, 6])
def test_every_name_in_its_own_cell_on_a_pipe(hostile, columns):
    folder, env = hostile
    status, out = run_pipe(["/%d" % columns], cwd=folder, env=env)
    assert status == 0
    assert b"\x1b" not in out
    assert foreign_control_bytes(out) == []
    assert c1_controls(out) == []
    lines = out.decode("utf-8").split("\n")
    assert body_rows(lines) == math.ceil(len(NAMES) / columns)
    check_summary(lines)


def test_ascii_locale_gives_ascii_only(hostile):
    folder, env = hostile
    status, out = run_pipe(["/2"], cwd=folder, env=dict(env, LANG="C", LC_ALL="C"))
    assert status == 0
    assert max(out) < 128
    assert foreign_control_bytes(out) == []
    lines = out.decode("ascii").split("\n")
    assert body_rows(lines, "ascii") == math.ceil(len(NAMES) / 2)
    check_summary(lines)


@pytest.mark.parametrize("columns", [2, 6])
def test_every_name_in_its_own_cell_in_a_terminal(hostile, columns):
    folder, env = hostile
    rows = math.ceil(len(NAMES) / columns) + 12
    s = run_pty(["/%d" % columns], cwd=folder, env=env, rows=rows)
    assert s.status == 0
    assert foreign_control_bytes(s.raw) == []
    assert c1_controls(s.raw) == []
    lines = s.text().split("\n")
    assert body_rows(lines) == math.ceil(len(NAMES) / columns)
    check_summary(lines)
    assert s.mode_after == s.mode_before


@pytest.mark.parametrize("path", ["d\x1b[31mred\x07", "C:\x1b]0;title\x07\\", "back\x08\x08\x1b[2J*.*"])
def test_control_bytes_in_the_path_argument_do_not_reach_the_terminal(hostile, path):
    # The header shows the path as typed: with a folder of that name too.
    folder, env = hostile
    directory = path[2:-1] if path.startswith("C:") else path
    if "*" not in directory:
        (folder.parent / directory).mkdir(exist_ok=True)
    s = run_pty([path], cwd=folder.parent, env=env)
    assert s.status == 0
    assert foreign_control_bytes(s.raw) == []
    assert c1_controls(s.raw) == []
    assert s.line(4).startswith("Path: C:")
