"""The console on a terminal and off it: restoration of the terminal mode,
plain output on pipes and dumb terminals, NO_COLOR, tiny screens and the
output character sets."""
import os
import re
import signal
import termios

import pytest

from fault_util import JobSession
from harness import Session, base_env, process_state, run_pipe, run_pty, write_cfg

SGR = re.compile(rb"\x1b\[[0-9;]*m")


@pytest.fixture
def cfg_dir(tmp_path):
    write_cfg(tmp_path)
    return tmp_path


def test_help_in_a_terminal_leaves_the_mode_as_it_was(cfg_dir):
    s = run_pty(["/?"], cwd=cfg_dir, rows=26)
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
    assert out.endswith(b"  --version      : Display the name and version.\n")


def test_no_color_sends_no_attributes(cfg_dir):
    s = run_pty(["/?"], cwd=cfg_dir, env=base_env({"NO_COLOR": "1"}))
    assert s.status == 0
    assert not SGR.search(bytes(s.raw))
    assert "Qubelist for OS/2" in s.text()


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


# Key waits: the configuration program waits for keys at once.

def _lflag(mode):
    return mode[3]


def _wait_for_raw(s):
    s.wait_until(s.in_raw_mode, "the terminal never went into raw mode")
    return termios.tcgetattr(s.slave)


def test_raw_mode_at_a_key_wait_and_restored_after(cfg_dir):
    with Session(["/k"], cwd=cfg_dir) as s:
        s.wait_for("Configuration")
        mode = _wait_for_raw(s)
        assert not _lflag(mode) & termios.ECHO
        assert _lflag(mode) & termios.ISIG
        assert not mode[0] & termios.ICRNL
        assert mode[1] == s.mode_before[1]          # output processing untouched
        s.send("esc")
        assert s.wait_exit() == 0
        assert s.mode_after == s.mode_before


@pytest.mark.parametrize("sig", [signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT])
def test_ending_signal_at_a_key_wait_restores_and_dies_by_it(cfg_dir, sig):
    with Session(["/k"], cwd=cfg_dir, fake_now=None) as s:
        s.wait_for("Configuration")
        _wait_for_raw(s)
        s.kill(sig)
        assert s.wait_exit() == -sig
        assert s.mode_after == s.mode_before
        assert s.raw.endswith(b"\x1b[0m")


def test_ctrl_c_key_ends_the_program(cfg_dir):
    with Session(["/k"], cwd=cfg_dir, fake_now=None) as s:
        s.wait_for("Configuration")
        _wait_for_raw(s)
        s.send("ctrl_c", wait=False)
        assert s.wait_exit() == -signal.SIGINT
        assert s.mode_after == s.mode_before




def test_stop_restores_and_continue_takes_raw_mode_back(cfg_dir):
    with JobSession(["/k"], cwd=cfg_dir) as s:
        s.wait_until(s.in_raw_mode, "never raw")
        pid = s.program_pid()
        s.kill(signal.SIGTSTP)
        s.wait_until(lambda: process_state(pid) == "T", "qlst did not stop")
        s.read_written()
        assert termios.tcgetattr(s.slave) == s.mode_before
        assert s.raw.endswith(b"\x1b[0m")
        s.kill(signal.SIGCONT)
        s.wait_until(s.in_raw_mode, "raw mode not taken back")
        assert not termios.tcgetattr(s.slave)[3] & termios.ECHO
        s.send("esc", wait=False)
        assert s.wait_exit() == 0
        assert termios.tcgetattr(s.slave) == s.mode_before


def test_hang_up_of_the_terminal_ends_the_program(cfg_dir):
    s = Session(["/k"], cwd=cfg_dir)
    try:
        s.wait_for("Configuration")
        _wait_for_raw(s)
        os.close(s.master)
        s.proc.wait(timeout=20)
        assert s.proc.returncode in (1, -signal.SIGHUP)
    finally:
        s.close()


def test_keys_are_read_from_the_terminal_when_stdin_is_a_pipe(cfg_dir):
    with Session(["/k"], cwd=cfg_dir, stdin_pipe=True) as s:
        s.wait_for("Configuration")
        _wait_for_raw(s)
        s.send("esc")
        assert s.wait_exit() == 0
        assert s.mode_after == s.mode_before


def test_signal_reaches_qlst_under_the_fake_clock(cfg_dir):
    with Session(["/k"], cwd=cfg_dir) as s:
        s.wait_for("Configuration")
        _wait_for_raw(s)
        s.kill(signal.SIGTERM)
        assert s.wait_exit() == -signal.SIGTERM
        assert s.mode_after == s.mode_before


def _without_output_processing(mode):
    mode[1] &= ~(termios.OPOST | termios.ONLCR)
    return mode


def test_screen_is_the_same_without_the_ttys_output_processing(cfg_dir):
    with Session(["/?"], cwd=cfg_dir) as plain_tty:
        plain_tty.wait_exit()
        expected = plain_tty.text()
    with Session(["/?"], cwd=cfg_dir, tty_mode=_without_output_processing) as s:
        assert s.wait_exit() == 0
        assert s.text() == expected
        assert s.mode_after == s.mode_before
    # A line feed that keeps the column, as the model has it.
    with Session(["/q"], cwd=cfg_dir, tty_mode=_without_output_processing) as s:
        s.wait_exit()
        assert s.line(2).rstrip() == "Invalid switch, so there."
