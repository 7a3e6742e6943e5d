"""The command line: fatal messages, their precedence and status codes."""
import pytest

from harness import run_pipe, write_cfg


@pytest.mark.parametrize("with_cfg", [False, True])
def test_invalid_switch_wins_whatever_follows(tmp_path, with_cfg):
    if with_cfg:
        write_cfg(tmp_path)
    status, out = run_pipe(["/q", "C:\\"], cwd=tmp_path)
    assert status == 1
    assert out == b"\nInvalid switch, so there.\n"
