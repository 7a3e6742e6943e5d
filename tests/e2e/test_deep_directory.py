"""A working directory deeper than the system's path limit (more than
8 KB): the listing lists it, the settings file there or on PATH is found,
and the configuration program shows its settings and saves them back."""
import os
import subprocess

import pytest

import harness
from fault_util import WrappedSession
from harness import make_cfg

CFG = make_cfg(auto_columns=0, columns=3, pause=0)

# Runs its command in the directory given as a path relative to the one it
# starts in, entering it one component at a time (no single path that long
# can be handed to the system).
ENTER = """
import os, sys
for part in sys.argv[1].split("/"):
    os.chdir(part)
os.execvp(sys.argv[2], sys.argv[2:])
"""


class Deep:
    def __init__(self, top):
        self.top = top
        parts = []
        fd = os.open(top, os.O_RDONLY)
        while sum(len(p) + 1 for p in parts) <= 8300:
            parts.append("%02d" % len(parts) + "d" * 200)
            os.mkdir(parts[-1], dir_fd=fd)
            deeper = os.open(parts[-1], os.O_RDONLY, dir_fd=fd)
            os.close(fd)
            fd = deeper
        self.fd, self.relative = fd, "/".join(parts)

    def write(self, name, data=b""):
        f = os.open(name, os.O_CREAT | os.O_WRONLY | os.O_TRUNC, 0o644, dir_fd=self.fd)
        os.write(f, data)
        os.close(f)

    def read(self, name):
        f = os.open(name, os.O_RDONLY, dir_fd=self.fd)
        try:
            return os.read(f, 4096)
        finally:
            os.close(f)

    def prefix(self):
        return ["/usr/bin/python3", "-c", ENTER, self.relative]


@pytest.fixture
def deep(tmp_path):
    d = Deep(str(tmp_path))
    d.write("alpha.txt")
    d.write("beta.doc")
    yield d
    os.close(d.fd)


@pytest.mark.parametrize("where", ["current directory", "PATH"])
def test_listing_finds_the_settings_and_lists_the_directory(deep, tmp_path, where):
    if where == "PATH":
        (tmp_path / "bin").mkdir()
        (tmp_path / "bin" / "qlst.cfg").write_bytes(CFG)
        path_dirs = [str(tmp_path / "bin")]
    else:
        deep.write("qlst.cfg", CFG)
        path_dirs = []
    p = subprocess.run(deep.prefix() + harness.command([], fake_now=None), cwd=tmp_path,
                       env=harness.base_env(path_dirs=path_dirs), stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, timeout=60)
    assert p.returncode == 0, p.stdout + p.stderr
    lines = p.stdout.decode().splitlines()
    top = next(k for k, line in enumerate(lines) if "\u252c" in line)
    bottom = next(k for k, line in enumerate(lines) if "\u2534" in line)
    # Three columns, as the settings file says: two junctions in the frame.
    assert lines[top].count("\u252c") == 2
    cells = [cell.split() for line in lines[top + 1:bottom] for cell in line.split("\u2502")]
    expected = ["alpha.txt", "beta.doc"] + (["qlst.cfg"] if where != "PATH" else [])
    assert sorted(c[0] + "." + c[1] for c in cells if c) == expected
    assert "%d files totalling" % len(expected) in p.stdout.decode()


def test_configuration_shows_the_settings_and_saves_them_back(deep, tmp_path):
    old = make_cfg(columns=6)
    deep.write("qlst.cfg", old)
    inode = os.stat("qlst.cfg", dir_fd=deep.fd).st_ino
    with WrappedSession(["/k"], cwd=tmp_path, prefix=deep.prefix(), fake_now=None) as s:
        s.wait_for("Exit without saving")
        s.wait_idle()
        assert s.line(8)[42:47] == " : 6 "
        s.send(["esc"])
        assert s.wait_exit() == 0
        assert b"Changes written to" in s.raw
        assert s.mode_after == s.mode_before
    assert deep.read("qlst.cfg") == old
    assert os.stat("qlst.cfg", dir_fd=deep.fd).st_ino != inode     # written anew, not left alone
    assert sorted(os.listdir(deep.fd)) == ["alpha.txt", "beta.doc", "qlst.cfg"]
