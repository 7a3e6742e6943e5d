"""The console on a terminal and off it: restoration of the terminal mode,
plain output on pipes and dumb terminals, NO_COLOR, tiny screens and the
output character sets."""
import re

import pytest

from harness import base_env, run_pipe, run_pty, write_cfg

SGR = re.compile(rb"\x1b\[[0-9;]*m")


@pytest.fixture
def cfg_dir(tmp_path):
    write_cfg(tmp_path)
    return tmp_path


def test_help_in_a_terminal_leaves_the_mode_as_it_was(cfg_dir):
    s = run_pty(["/?"], cwd=cfg_dir)
    assert s.status == 0
    assert s.mode_after == s.mode_before
    assert "Qubelist for OS/2 v0.81ß" in s.line(2)
    assert s.colours(11, 2)[:2] == (1, 0)       # the frame in blue on the default
    assert s.line(3)[8] == "C" and s.colours(9, 3)[:2] == (8, 0)  # the bright set
    assert s.raw.endswith(b"\x1b[0m")           # attributes reset at the end


def test_help_on_a_pipe_is_plain_text(cfg_dir):
    status, out = run_pipe(["/?"], cwd=cfg_dir)
    assert status == 0
    assert b"\x1b" not in out
    assert not any(b < 32 and b != 10 for b in out)
    lines = out.split(b"\n")
    assert lines[0] == b""
    assert lines[1] == "         · ··──[ Qubelist for OS/2 v0.81ß by Oswin Tarrabee ]──·· ·".encode()
    assert all(line == line.rstrip() for line in lines)
    assert out.endswith(b"C:\\*.exe\n")


def test_no_color_sends_no_attributes(cfg_dir):
    s = run_pty(["/?"], cwd=cfg_dir, env=base_env({"NO_COLOR": "1"}))
    assert s.status == 0
    assert not SGR.search(bytes(s.raw))
    assert "Qubelist for OS/2" in s.line(2)


def test_empty_no_color_is_ignored(cfg_dir):
    s = run_pty(["/?"], cwd=cfg_dir, env=base_env({"NO_COLOR": ""}))
    assert SGR.search(bytes(s.raw))


def test_dumb_terminal_gets_plain_text(cfg_dir):
    s = run_pty(["/?"], cwd=cfg_dir, env=base_env({"TERM": "dumb"}))
    assert s.status == 0
    assert b"\x1b" not in s.raw
    assert "Qubelist for OS/2" in s.text()
    assert s.mode_after == s.mode_before


@pytest.mark.parametrize("cols,rows", [(10, 3), (1, 1), (2, 25)])
def test_tiny_terminals_end(cfg_dir, cols, rows):
    s = run_pty(["/?"], cwd=cfg_dir, cols=cols, rows=rows, limit=10)
    assert s.status == 0
    assert s.mode_after == s.mode_before


@pytest.mark.parametrize("lang,frame", [
    ("C", "         . ..--[ Qubelist for OS/2 v0.81? by Oswin Tarrabee ]--.. ."),
    ("C.UTF-8", "         · ··──[ Qubelist for OS/2 v0.81ß by Oswin Tarrabee ]──·· ·"),
])
def test_character_set_follows_the_locale(cfg_dir, lang, frame):
    status, out = run_pipe(["/?"], cwd=cfg_dir, env=base_env({"LANG": lang, "LC_ALL": lang}))
    assert status == 0
    assert out.split(b"\n")[1] == frame.encode()


def test_invalid_switch_in_a_terminal_is_light_red(tmp_path):
    s = run_pty(["/q"], cwd=tmp_path)
    assert s.status == 1
    assert s.line(2).rstrip() == "Invalid switch, so there."
    assert s.colours(1, 2)[:2] == (12, 0)
    assert s.mode_after == s.mode_before
