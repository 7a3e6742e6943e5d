"""Standard output that cannot be written: a full device, a closed
descriptor, a full file system. The listing and the help screen report
the write error on standard error in one line and end with status 1, the
terminal as it was found; a reader that went away ends qlst by SIGPIPE."""
import os
import signal
import subprocess

import pytest

import harness
from fault_util import WrappedSession, private_mounts_unavailable, shell_prefix
from harness import write_cfg

NO_NAMESPACE = private_mounts_unavailable()

# (case, what the shell does with standard output, private mounts, reason)
TARGETS = [
    ("full device", 'exec "$@" > /dev/full', False, "No space left on device"),
    ("closed descriptor", 'exec "$@" >&-', False, "Bad file descriptor"),
    ("full file system",
     'mount -t tmpfs -o size=4k tmpfs "$D"; dd if=/dev/zero of="$D/filler" bs=1k count=64 2>/dev/null;'
     ' exec "$@" > "$D/out"', True, "No space left on device"),
]
RUNS = {"listing": [], "help": ["/?"]}


@pytest.mark.parametrize("run", RUNS)
@pytest.mark.parametrize("case,script,namespace,reason", TARGETS, ids=[t[0] for t in TARGETS])
def test_write_error_is_reported(tmp_path, run, case, script, namespace, reason):
    if namespace and NO_NAMESPACE:
        pytest.skip(NO_NAMESPACE)
    write_cfg(tmp_path)
    mount_point = tmp_path / "m"
    mount_point.mkdir()
    prefix = (["unshare", "-m"] if namespace else []) + shell_prefix('D=$1; shift; ' + script, mount_point)
    # Standard error stays on the terminal, which shows only the message.
    with WrappedSession(RUNS[run], cwd=tmp_path, prefix=prefix, fake_now=None) as s:
        assert s.wait_exit() == 1
        assert s.text().strip() == "qlst: write error: " + reason
        assert s.mode_after == s.mode_before
        assert b"\x1b" not in s.raw


@pytest.fixture(scope="module")
def long_listing(tmp_path_factory):
    """A listing far larger than a pipe holds."""
    d = tmp_path_factory.mktemp("long")
    write_cfg(d, pause=0)
    for k in range(10000):
        os.close(os.open(os.path.join(d, "f%05d.txt" % k), os.O_CREAT | os.O_WRONLY, 0o644))
    return d


def test_reader_that_goes_away_ends_it_by_sigpipe(long_listing):
    qlst = subprocess.Popen(harness.command([], fake_now=None), cwd=long_listing, env=harness.base_env(),
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    head = subprocess.run(["head", "-1"], stdin=qlst.stdout, stdout=subprocess.PIPE, timeout=60)
    qlst.stdout.close()
    assert qlst.wait(timeout=60) == -signal.SIGPIPE
    assert qlst.stderr.read() == b""
    qlst.stderr.close()
    assert head.stdout == b"\n"


def test_closed_pipe_with_sigpipe_ignored_ends_with_status_1(long_listing):
    read_end, write_end = os.pipe()
    os.close(read_end)
    try:
        p = subprocess.run(harness.command([], fake_now=None), cwd=long_listing, env=harness.base_env(),
                           stdout=write_end, stderr=subprocess.PIPE, timeout=60,
                           preexec_fn=lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN))
    finally:
        os.close(write_end)
    assert p.returncode == 1
    assert p.stderr == b""      # a closed pipe is no error to report
