"""A listing of 30,000 entries, to a pipe and into a terminal with the pause
off: every entry shows exactly once, and the run ends well within a limit
that any quadratic step would overrun (the large run is
bench/scale_1m.sh)."""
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
