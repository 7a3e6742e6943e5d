"""Shared pieces of the fault, signal and hostile-name tests: qlst started
behind a wrapper command (a shell that sets a fault up, a job-control
parent), checks of what reached the terminal, and the probe for private
mount namespaces."""
import contextlib
import os
import re
import subprocess

import harness
from harness import Session

# A complete CSI sequence: ESC [, parameter and intermediate bytes, a final byte.
CSI = re.compile(rb"\x1b\[[0-?]*[ -/]*[@-~]")
SGR = re.compile(rb"\x1b\[([0-9;]*)m")


def last_sgr_is_reset(raw):
    """True when the last attribute sequence in raw resets the attributes."""
    found = SGR.findall(bytes(raw))
    return bool(found) and found[-1] in (b"", b"0")


def foreign_control_bytes(data):
    """The bytes below 32 (and DEL) that are not the program's own: every ESC
    must start a well-formed CSI sequence; CR and LF are allowed."""
    data = bytes(data)
    stripped = CSI.sub(b"", data)
    return sorted({b for b in stripped if (b < 32 and b not in (10, 13)) or b == 127})


def c1_controls(data):
    """Code points 0x80 to 0x9F in output that must be valid UTF-8."""
    text = bytes(data).decode("utf-8")      # raises on invalid UTF-8
    return sorted({ord(c) for c in text if 0x80 <= ord(c) <= 0x9F})


# A junction of the top and of the bottom frame line between runs of
# horizontal lines (no name holds such a run).
FRAMES = {"utf-8": ("\u2500\u252c\u2500", "\u2500\u2534\u2500"), "ascii": ("-+-", "-+-")}


def body_rows(lines, charset="utf-8"):
    """The number of rows between the top and the bottom frame lines."""
    top, bottom = FRAMES[charset]
    first = next(k for k, line in enumerate(lines) if top in line)
    last = max(k for k, line in enumerate(lines) if bottom in line)
    assert first < last
    return last - first - 1


@contextlib.contextmanager
def _prefixed(prefix):
    """Puts prefix in front of every command line that the harness builds."""
    original = harness.command

    def wrapped(args, *rest, **kwargs):
        return list(prefix) + original(args, *rest, **kwargs)

    harness.command = wrapped
    try:
        yield
    finally:
        harness.command = original


class WrappedSession(Session):
    """A Session whose command runs behind prefix (e.g. a shell that sets a
    fault up first and reports on the folder after qlst ended)."""

    def __init__(self, args, cwd, prefix, **kwargs):
        with _prefixed(prefix):
            super().__init__(args, cwd, **kwargs)


# A job-control parent: qlst runs in its own process group, in the
# foreground of the terminal, below a parent of the same session, as under a
# shell, so that a stop signal really stops it. The parent ends with qlst's
# status (128 + the signal when a signal ended it).
JOB_PARENT = """
import os, signal, sys
cmd = sys.argv[1:]
pid = os.fork()
if pid == 0:
    os.setpgid(0, 0)
    signal.signal(signal.SIGTTOU, signal.SIG_IGN)
    os.tcsetpgrp(0, os.getpid())
    signal.signal(signal.SIGTTOU, signal.SIG_DFL)
    os.execvpe(cmd[0], cmd, os.environ)
try:
    os.setpgid(pid, pid)  # as a shell does, against the race with the child's own call
except PermissionError:
    pass  # the child has already made its group and run qlst
while True:
    _, status = os.waitpid(pid, 0)
    if os.WIFEXITED(status):
        sys.exit(os.WEXITSTATUS(status))
    if os.WIFSIGNALED(status):
        sys.exit(128 + os.WTERMSIG(status))
"""


class JobSession(WrappedSession):
    """qlst (without faketime) under a job-control parent in a pseudo-terminal."""

    def __init__(self, args, cwd, **kwargs):
        super().__init__(args, cwd, ["/usr/bin/python3", "-c", JOB_PARENT], fake_now=None, **kwargs)


def private_mounts_unavailable():
    """Why private mount namespaces cannot be used here, or None when they can."""
    if os.geteuid() != 0:
        return "mounting needs root"
    try:
        probe = subprocess.run(
            ["unshare", "-m", "sh", "-c", "mount -t tmpfs -o size=4k tmpfs /mnt"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10)
    except (OSError, subprocess.TimeoutExpired):
        return "unshare is not available"
    if probe.returncode != 0:
        return "no private mount namespace (unshare -m and mount failed)"
    return None


def shell_prefix(script, *args):
    """A wrapper command: sh runs script with args as $1, $2, ... followed
    by qlst's command line, which the script shifts to and execs."""
    return ["sh", "-c", script, "sh"] + [str(a) for a in args]


# The sanitizer options of a run under strace: the leak checker of a
# sanitizer build cannot work under ptrace and would end the run with
# status 1 at its exit.
UNDER_PTRACE = {"ASAN_OPTIONS": "verify_asan_link_order=0:detect_leaks=0"}


def sanitized_build():
    """True when the qlst under test was built with the sanitizers."""
    cache = os.path.join(harness.BUILD_DIR, "CMakeCache.txt")
    try:
        with open(cache) as f:
            return "QLST_SANITIZE:BOOL=ON" in f.read()
    except OSError:
        return False
