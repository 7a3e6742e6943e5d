"""A listing of 30,000 entries, to a pipe and into a terminal with the pause
off: every entry shows exactly once, and the run ends well within a limit
that any quadratic step would overrun (the large run is
bench/scale_1m.sh); and 20,000 entries of equal keys in pairs, in order."""
import math
import os
import re

import pytest

from fault_util import CSI, body_rows
from harness import base_env, run_pipe, run_pty, write_cfg

COUNT = 30000
EXTENSIONS = ["dat", "exe", "txt", "cpp"]
NAME = re.compile(rb"n(\d{5}) +(dat|exe|txt|cpp)")


@pytest.fixture(scope="module")
def many(tmp_path_factory):
    root = tmp_path_factory.mktemp("scale")
    cfg, folder = root / "cfg", root / "many"
    cfg.mkdir()
    folder.mkdir()
    write_cfg(cfg, pause=0)
    for k in range(COUNT):
        os.close(os.open(os.path.join(folder, "n%05d.%s" % (k, EXTENSIONS[k % 4])),
                         os.O_CREAT | os.O_WRONLY, 0o644))
    return folder, base_env(path_dirs=[str(cfg), "/usr/bin", "/bin"])


def check_every_entry_once(text):
    found = [(int(number), ext.decode()) for number, ext in NAME.findall(text)]
    assert len(found) == COUNT
    assert sorted(found) == [(k, EXTENSIONS[k % 4]) for k in range(COUNT)]
    assert b"%d files totalling" % COUNT in text


@pytest.mark.parametrize("columns", [2, 6])
def test_large_listing_to_a_pipe(many, columns):
    folder, env = many
    status, out = run_pipe(["/%d" % columns], cwd=folder, env=env, limit=20)
    assert status == 0
    check_every_entry_once(out)
    assert body_rows(out.decode().split("\n")) == math.ceil(COUNT / columns)


def test_large_listing_into_a_terminal(many):
    folder, env = many
    s = run_pty(["/6"], cwd=folder, env=env, limit=20)
    assert s.status == 0
    check_every_entry_once(CSI.sub(b"", bytes(s.raw)))
    assert s.mode_after == s.mode_before


PAIR = re.compile(rb"([nN]\d{5}) +(txt|TXT)")


@pytest.mark.parametrize("switch, key", [
    ("/x", lambda name: (name[-3:].upper(), name[:-4].upper())),
    ("/n", lambda name: (name[:-4].upper(), name[-3:].upper())),
])
def test_equal_keys_in_a_large_listing_put_the_later_found_first(tmp_path, switch, key):
    """20,000 names that share their first characters, in pairs that differ
    only in letter case: equal keys, of which the one the directory gives
    later is listed first, in the extension and in the name order."""
    cfg, folder = tmp_path / "cfg", tmp_path / "pairs"
    cfg.mkdir()
    folder.mkdir()
    write_cfg(cfg, pause=0)
    for k in range(10000):
        for name in ("n%05d.txt" % k, "N%05d.TXT" % k):
            os.close(os.open(os.path.join(folder, name), os.O_CREAT | os.O_WRONLY, 0o644))
    found = os.listdir(folder)  # the order the directory reads in
    status, out = run_pipe([switch, "/2"], cwd=folder, env=base_env(path_dirs=[str(cfg), "/usr/bin", "/bin"]),
                           limit=20)
    assert status == 0
    rows = [PAIR.findall(line) for line in out.split(b"\n")]
    rows = [cells for cells in rows if cells]
    listed = [cells[0] for cells in rows] + [cells[1] for cells in rows if len(cells) == 2]
    expected = sorted(reversed(found), key=key)
    assert [b"%s.%s" % cell for cell in listed] == [name.encode() for name in expected]
