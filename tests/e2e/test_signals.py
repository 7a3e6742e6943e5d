"""The terminal after signals at every key wait: the <MORE> pause of a
listing and each configuration screen. Every signal whose default action
ends the process restores the terminal mode, resets the attributes and
ends the process by that signal; a stop restores the terminal, and after
the continue the program takes its keys again and ends normally. A signal
at each of the first terminal calls (the mode's change among them)
restores the mode too, and one that comes while the terminal takes no
output ends the program at once."""
import platform
import shutil
import signal
import subprocess
import termios

import pytest

from fault_util import JobSession, WrappedSession, last_sgr_is_reset, sanitized_build
from harness import Session, process_state, write_cfg

TITLE = "Qubelist v0.81\u00df "


def showing(text):
    return lambda s: text in s.text()


def entering_threshold(s):
    """The entry field of the first threshold (row 10, column 46) is open."""
    return TITLE in s.text() and s.colours(46, 10) == (15, 1, False)


# (screen, arguments, keys that reach it, test that it is up,
#  keys that end the run normally from there, text shown at the end)
SCREENS = [
    ("more", [], [], showing("<MORE>"), ["space"], "files totalling"),
    ("menu", ["/k"], [], showing(TITLE + "Configuration"), ["down", "esc"], "Changes written to"),
    ("threshold entry", ["/k"], ["down"] * 6 + ["enter"], entering_threshold,
     ["7", "enter", "esc"], "Changes written to"),
    ("colour", ["/k"], ["down"] * 9 + ["enter"], showing(TITLE + "Colour Configuration"),
     ["down", "esc", "esc"], "Changes written to"),
    ("extension", ["/k"], ["down"] * 10 + ["enter"], showing(TITLE + "Extension Configuration"),
     ["down", "esc", "esc"], "Changes written to"),
]
ENDING = [signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT]
# The other signals whose default action ends the process (most of them dump
# core), at the pause of a listing and on the main menu.
OTHER_ENDING = [getattr(signal, name) for name in (
    "SIGILL", "SIGTRAP", "SIGABRT", "SIGBUS", "SIGFPE", "SIGUSR1", "SIGSEGV", "SIGUSR2", "SIGPIPE",
    "SIGALRM", "SIGXCPU", "SIGXFSZ", "SIGVTALRM", "SIGPROF", "SIGSYS", "SIGSTKFLT", "SIGIO", "SIGPWR",
    "SIGRTMIN", "SIGRTMAX") if hasattr(signal, name)]
SIGNAL_SCREENS = ([(sig, screen) for sig in ENDING for screen in SCREENS] +
                  [(sig, screen) for sig in OTHER_ENDING for screen in SCREENS[:2]])
# The sanitizers' runtime handles these itself (and reports them).
SANITIZER_SIGNALS = {signal.SIGSEGV, signal.SIGBUS, signal.SIGFPE}
NO_CORE = ["sh", "-c", 'ulimit -c 0; exec "$@"', "sh"]


def signal_name(sig):
    return signal.Signals(sig).name if sig in signal.Signals.__members__.values() else "SIG%d" % sig


def two_columns_of(tmp_path_factory, name, count, pause):
    """A folder of count empty files listed in two columns."""
    d = tmp_path_factory.mktemp(name)
    write_cfg(d, auto_columns=0, columns=2, pause=pause)
    for k in range(count):
        (d / ("file%04d.txt" % k)).write_bytes(b"")
    return d


@pytest.fixture(scope="module")
def listing_dir(tmp_path_factory):
    """60 files in two columns: 31 rows, a pause after 19 on 25 rows."""
    return two_columns_of(tmp_path_factory, "signals", 60, pause=1)


def open_screen(s, keys, shown):
    s.wait_until(s.in_raw_mode, "never in raw mode")
    s.send(keys, wait=False)      # cursor keys and Enter: no lone Esc among them
    s.wait_until(lambda: shown(s), "the screen never came up")
    s.wait_idle()


@pytest.mark.parametrize("sig,screen", SIGNAL_SCREENS,
                         ids=["%s-%s" % (signal_name(g), c[0]) for g, c in SIGNAL_SCREENS])
def test_ending_signal_restores_the_terminal(listing_dir, sig, screen):
    if sig in SANITIZER_SIGNALS and sanitized_build():
        pytest.skip("the sanitizers' runtime handles this signal")
    _, args, keys, shown, _, _ = screen
    with WrappedSession(args, cwd=listing_dir, prefix=NO_CORE, fake_now=None) as s:
        open_screen(s, keys, shown)
        s.kill(sig)
        assert s.wait_exit() == -sig
        assert s.mode_after == s.mode_before
        assert last_sgr_is_reset(s.raw)


@pytest.mark.parametrize("screen,args,keys,shown,end_keys,end_text",
                         SCREENS, ids=[c[0] for c in SCREENS])
def test_stop_and_continue_then_the_program_goes_on(listing_dir, screen, args, keys, shown,
                                                    end_keys, end_text):
    with JobSession(args, cwd=listing_dir) as s:
        open_screen(s, keys, shown)
        pid = s.program_pid()
        s.kill(signal.SIGTSTP)
        s.wait_until(lambda: process_state(pid) == "T", "qlst did not stop")
        s.read_written()
        assert termios.tcgetattr(s.slave) == s.mode_before
        assert last_sgr_is_reset(s.raw)
        s.kill(signal.SIGCONT)
        s.wait_until(s.in_raw_mode, "raw mode not taken back")
        assert not termios.tcgetattr(s.slave)[3] & termios.ECHO
        s.send(end_keys)
        assert s.wait_exit() == 0
        assert end_text in s.text()
        assert s.mode_after == s.mode_before
        assert last_sgr_is_reset(s.raw)


def strace_unusable():
    """Why strace cannot trace qlst here, or None when it can."""
    if shutil.which("strace") is None:
        return "strace is not installed"
    probe = subprocess.run(["strace", "-o", "/dev/null", "true"], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=10)
    return None if probe.returncode == 0 else "strace may not trace here"


# (run, arguments, the screen it waits on, keys that end it from there)
FIRST_CALLS_RUNS = [
    ("menu", ["/k"], TITLE + "Configuration", ["up", "enter"]),     # "Exit without saving"
    ("more", [], "<MORE>", ["space"]),
]
# The terminal calls before the first key wait and at the end: the size,
# the saved mode, the change to raw mode and back (tcsetattr is one to
# three calls, by the C library).
FIRST_CALLS = range(1, 8)
INJECTED = [(sig, run, call) for sig in (signal.SIGINT, signal.SIGTERM)
            for run in FIRST_CALLS_RUNS for call in FIRST_CALLS]


@pytest.mark.skipif(strace_unusable() is not None, reason=str(strace_unusable()))
@pytest.mark.parametrize("sig,run,call", INJECTED,
                         ids=["%s-%s-%d" % (signal_name(g), r[0], c) for g, r, c in INJECTED])
def test_signal_at_a_terminal_call_restores_the_mode(listing_dir, sig, run, call):
    _, args, shown, end_keys = run
    inject = "inject=ioctl:signal=%s:when=%d" % (signal_name(sig), call)
    prefix = ["strace", "-o", "/dev/null", "-qq", "-e", "trace=ioctl", "-e", inject]
    with WrappedSession(args, cwd=listing_dir, prefix=prefix, fake_now=None) as s:
        s.wait_until(lambda: s.proc.poll() is not None or (s.in_raw_mode() and shown in s.text()),
                     "neither ended nor waiting for a key")
        if s.proc.poll() is None:
            s.send(end_keys, wait=False)
        assert s.wait_exit() == -sig
        assert s.mode_after == s.mode_before


# The number of write(2) on the machines the tests run on.
WRITE_CALL = {"x86_64": 1, "aarch64": 64, "riscv64": 64}.get(platform.machine())


def blocked_writing_output(pid):
    """True while qlst waits in a write to standard output."""
    try:
        with open("/proc/%d/syscall" % pid) as f:
            fields = f.read().split()
    except OSError:
        return False
    return len(fields) > 1 and fields[0] == str(WRITE_CALL) and int(fields[1], 16) == 1


@pytest.fixture(scope="module")
def long_listing(tmp_path_factory):
    """More output than a terminal holds unread."""
    return two_columns_of(tmp_path_factory, "unread", 5000, pause=0)


def unread_listing(s):
    """A listing into a terminal that nobody reads."""


def stopped_menu(s):
    """The menu, then the output stopped (Ctrl+S) and a key that draws."""
    open_screen(s, [], showing(TITLE + "Configuration"))
    s.send([b"\x13", "down"], wait=False)


BLOCKED = [("unread", [], unread_listing), ("stopped", ["/k"], stopped_menu)]
BLOCKED_CASES = [(sig, case) for case in BLOCKED for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)]


@pytest.mark.skipif(WRITE_CALL is None, reason="the number of write(2) here is not known")
@pytest.mark.parametrize("sig,case", BLOCKED_CASES,
                         ids=["%s-%s" % (c[0], signal_name(g)) for g, c in BLOCKED_CASES])
def test_signal_ends_the_program_while_the_terminal_takes_no_output(listing_dir, long_listing, sig, case):
    name, args, block = case
    with Session(args, cwd=long_listing if name == "unread" else listing_dir, fake_now=None) as s:
        block(s)
        pid = s.program_pid()
        s.wait_until(lambda: blocked_writing_output(pid) or s.proc.poll() is not None,
                     "never blocked in its output", read=False)
        assert s.proc.poll() is None, "never blocked in its output"
        s.kill(sig)
        # Nothing is read from the terminal meanwhile: that would unblock it.
        assert s.proc.wait(timeout=1.0) == -sig
        assert termios.tcgetattr(s.slave) == s.mode_before
