"""Memory that the terminal's size or a limit makes scarce: a terminal that
reports 65535 x 65535 costs the listing no more than any other, under
every address-space limit the listing and the configuration program end
normally or with "Out of memory.", never by a signal, and a large directory
lists with all its threads, unsorted and sorted (the sort's threads among
them), wherever it lists on one CPU."""
import os
import resource
import subprocess
from concurrent.futures import ThreadPoolExecutor

import pytest

from fault_util import SGR, WrappedSession, last_sgr_is_reset, sanitized_build, shell_prefix
from harness import QLST, base_env, write_cfg

pytestmark = pytest.mark.skipif(sanitized_build(),
                                reason="the sanitizers reserve terabytes of address space")

# Runs its command and writes the largest resident size the command reached
# (KiB) to the file given; ends with the command's status.
PEAK = """
import os, resource, sys
pid = os.fork()
if pid == 0:
    os.execvp(sys.argv[2], sys.argv[2:])
_, status = os.waitpid(pid, 0)
with open(sys.argv[1], "w") as f:
    f.write(str(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss))
sys.exit(os.WEXITSTATUS(status) if os.WIFEXITED(status) else 128 + os.WTERMSIG(status))
"""
HUGE_WINDOW = 'stty rows 65535 cols 65535; exec "$@"'


@pytest.fixture(scope="module")
def folder(tmp_path_factory):
    d = tmp_path_factory.mktemp("memory")
    write_cfg(d, pause=0)
    for k in range(80):
        (d / ("file%02d.txt" % k)).write_bytes(b"")
    return d


def test_huge_window_keeps_the_listing_small(folder, tmp_path):
    peak = tmp_path / "peak"
    prefix = ["/usr/bin/python3", "-c", PEAK, str(peak)] + shell_prefix(HUGE_WINDOW)
    with WrappedSession([], cwd=folder, prefix=prefix, fake_now=None) as s:
        assert s.wait_exit(limit=20) == 0
        assert "81 files totalling" in s.text()
        assert s.mode_after == s.mode_before
        assert last_sgr_is_reset(s.raw)
    assert int(peak.read_text()) < 64 * 1024


# Below the lowest limit the program's libraries cannot even be loaded;
# above the highest nothing runs short.
LIMITS_KIB = range(4 * 1024, 12 * 1024, 128)
LOADER = ("error while loading shared libraries", "cannot allocate")


def run_under_limit(folder, args, limit_kib):
    script = 'ulimit -v %d; %s' % (limit_kib, HUGE_WINDOW)
    with WrappedSession(args, cwd=folder, prefix=shell_prefix(script), fake_now=None) as s:
        if args:
            s.wait_until(lambda: "Configuration" in s.text() or s.proc.poll() is not None,
                         "neither the menu nor the end")
            if "Configuration" in s.text():
                s.send(["up", "enter"], wait=False)     # "Exit without saving"
        status = s.wait_exit()
        assert s.mode_after == s.mode_before, limit_kib
        assert not SGR.search(s.raw) or last_sgr_is_reset(s.raw), limit_kib
        assert status >= 0, "ended by signal %d under %d KiB:\n%s" % (-status, limit_kib, s.text())
        if status == 1:
            assert "Out of memory." in s.text(), limit_kib
        elif status == 127:
            # The loader's message, which the program's path may make wrap.
            screen = "".join(s.line(row) for row in range(1, s.rows + 1))
            assert any(text in screen for text in LOADER), (limit_kib, s.text())
        else:
            assert status == 0, limit_kib
        return status


@pytest.mark.parametrize("args", [[], ["/k"]], ids=["listing", "configuration"])
def test_every_memory_limit_ends_normally_or_out_of_memory(folder, args):
    statuses = {run_under_limit(folder, args, limit) for limit in LIMITS_KIB}
    # The sweep crosses the region where memory runs out.
    assert {0, 1} <= statuses


LARGE = 100000


@pytest.fixture(scope="module")
def large_folder(tmp_path_factory):
    d = tmp_path_factory.mktemp("large")
    write_cfg(d, pause=0)
    for k in range(LARGE):
        open(os.path.join(d, "f%06d.txt" % k), "wb").close()
    return d


def large_listing(folder, limit_kib, cpus, switches):
    """The status of the listing of the large folder (to /dev/null) with the
    switches given under an address-space limit, on the CPUs given."""
    def limits():
        resource.setrlimit(resource.RLIMIT_AS, (limit_kib * 1024, limit_kib * 1024))
        os.sched_setaffinity(0, cpus)

    p = subprocess.run([QLST, "/6"] + switches, cwd=folder, env=base_env(), preexec_fn=limits,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                       timeout=60)
    assert p.returncode in (0, 1, 127), "status %d under %d KiB" % (p.returncode, limit_kib)
    if p.returncode == 1:
        assert b"Out of memory." in p.stderr, limit_kib
    return p.returncode


# Finely where one CPU starts to list (from about 15 MiB), coarsely far above.
SWEEP_KIB = list(range(8 * 1024, 24 * 1024, 512)) + list(range(24 * 1024, 257 * 1024, 24 * 1024))
# The C library keeps a few hundred bytes of every thread it has started (its
# TLS vector, in a cache of that size); at the very edge the threads may need
# that page.
EDGE_KIB = 64


# Unsorted, the search's threads alone; in the default order, by extension,
# the sort's threads too (the folder is well above their threshold).
@pytest.mark.parametrize("switches", [["/s"], []], ids=["unsorted", "sorted"])
def test_threads_list_wherever_one_cpu_lists(large_folder, switches):
    cpus = sorted(os.sched_getaffinity(0))
    if len(cpus) < 2:
        pytest.skip("one CPU: the listing has no threads to compare")
    with ThreadPoolExecutor(max_workers=min(len(cpus), 8)) as runs:
        one = list(runs.map(lambda k: large_listing(large_folder, SWEEP_KIB[k], {cpus[k % len(cpus)]}, switches),
                            range(len(SWEEP_KIB))))
        every = list(runs.map(lambda k: large_listing(large_folder, k, set(cpus), switches), SWEEP_KIB))
    assert 0 in one and 1 in one            # the sweep crosses the edge
    for limit_kib, alone, threaded in zip(SWEEP_KIB, one, every):
        if alone == 0 and threaded != 0:
            assert large_listing(large_folder, limit_kib + EDGE_KIB, set(cpus), switches) == 0, limit_kib
