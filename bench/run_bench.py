#!/usr/bin/python3
"""Listing benchmark: qlst against `ls -C` and a floor program that only
reads and stats the directory, on directories of 10,000, 100,000 and
1,000,000 entries, with output to a pipe and into a pseudo-terminal.

Usage: /usr/bin/python3 bench/run_bench.py [--scratch DIR] [--reps N]
                                           [--sizes 10000,100000,1000000]
                                           [--build DIR]

The scratch directories are made once and kept (a marker beside each tells
that it is complete); remove the scratch folder to make them anew. Every run
is timed from the spawn to the exit of the child; the peak memory is the
maximum resident set size that `/usr/bin/time` reports for the tool (run
under it, so the figure is the tool's own and not that of the forked
interpreter). The tools run interleaved, one after the other within each
repetition, after one warm-up run each.
"""

import argparse
import fcntl
import os
import random
import shutil
import statistics
import struct
import subprocess
import sys
import termios
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EXTENSIONS = ["txt", "c", "cpp", "h", "exe", "html", "o", "gz", "md", "", "", "json", "py", "tar.gz", "jpeg"]


def log(text):
    print(text, file=sys.stderr, flush=True)


def make_directory(path, count, seed):
    """count entries: mixed name lengths and extensions, some hidden, about
    5% subdirectories, about 20% files with a size (sparse, by truncate)."""
    marker = path + ".done"
    if os.path.exists(marker):
        return
    if os.path.exists(path):
        shutil.rmtree(path)
    os.makedirs(path)
    rng = random.Random(seed)
    letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-"
    start = time.monotonic()
    made = 0
    while made < count:
        length = rng.choice([1, 2, 3, 5, 8, 8, 8, 9, 12, 16, 24])
        stem = "".join(rng.choice(letters) for _ in range(length)) + "%x" % made
        ext = rng.choice(EXTENSIONS)
        name = stem + ("." + ext if ext else "")
        if rng.random() < 0.02:
            name = "." + name
        full = os.path.join(path, name)
        kind = rng.random()
        if kind < 0.05:
            os.mkdir(full)
        else:
            fd = os.open(full, os.O_CREAT | os.O_WRONLY | os.O_EXCL, 0o644)
            if kind < 0.25:
                os.ftruncate(fd, rng.choice([1, 511, 4096, 999998, 999999, 1 << 20, 104852358, 5 << 30,
                                             rng.randrange(1, 1 << 34)]))
            os.close(fd)
        made += 1
    with open(marker, "w") as f:
        f.write("%d\n" % count)
    log("made %s (%d entries) in %.1f s" % (path, count, time.monotonic() - start))


def build(build_dir):
    subprocess.run(["cmake", "-S", ROOT, "-B", build_dir, "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                    "-DQLST_TESTS=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "-j", "8", "--target", "qlst", "default_cfg"], check=True,
                   stdout=subprocess.DEVNULL)
    floor = os.path.join(build_dir, "bench_floor")
    subprocess.run(["g++", "-O2", "-std=c++20", "-o", floor, os.path.join(ROOT, "bench", "floor.cpp")], check=True)
    return os.path.join(build_dir, "qlst"), floor, build_dir


def drain(fd):
    total = 0
    while True:
        try:
            chunk = os.read(fd, 1 << 16)
        except OSError:  # EIO: the pty's other side is closed
            break
        if not chunk:
            break
        total += len(chunk)
    return total


TIME = "/usr/bin/time"
RSS_FILE = "/tmp/qlst-bench-rss.%d" % os.getpid()


def ensure_time():
    if not os.path.exists(TIME):
        subprocess.run(["apt-get", "install", "-y", "time"], check=True, stdout=subprocess.DEVNULL)


def timed(argv):
    return [TIME, "-f", "%M", "-o", RSS_FILE] + argv


def peak_rss():
    with open(RSS_FILE) as f:
        return int(f.read().split()[-1])


def run_pipe(argv, env, cwd):
    argv = timed(argv)
    read_end, write_end = os.pipe()
    start = time.perf_counter()
    child = subprocess.Popen(argv, stdout=write_end, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL,
                             env=env, cwd=cwd)
    os.close(write_end)
    out = drain(read_end)
    _, status, _ = os.wait4(child.pid, 0)
    elapsed = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    os.close(read_end)
    return elapsed, peak_rss(), out, child.returncode


def run_pty(argv, env, cwd):
    argv = timed(argv)
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))

    def controlling_terminal():
        os.setsid()
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)

    start = time.perf_counter()
    child = subprocess.Popen(argv, stdin=slave, stdout=slave, stderr=slave, env=env, cwd=cwd,
                             preexec_fn=controlling_terminal)
    os.close(slave)
    out = drain(master)
    _, status, _ = os.wait4(child.pid, 0)
    elapsed = time.perf_counter() - start
    os.close(master)
    return elapsed, peak_rss(), out, os.waitstatus_to_exitcode(status)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--scratch", default="/tmp/qlst-bench")
    parser.add_argument("--reps", type=int, default=5)
    parser.add_argument("--sizes", default="10000,100000,1000000")
    parser.add_argument("--build", default=os.path.join(ROOT, "build-bench"))
    args = parser.parse_args()
    sizes = [int(s) for s in args.sizes.split(",")]

    ensure_time()
    qlst, floor, cfg_dir = build(args.build)
    os.makedirs(args.scratch, exist_ok=True)
    for count in sizes:
        make_directory(os.path.join(args.scratch, "d%d" % count), count, count)

    env = dict(os.environ)
    env.update({"PATH": cfg_dir + ":" + env.get("PATH", "/usr/bin:/bin"), "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8",
                "TERM": "xterm-256color", "COLUMNS": "80"})
    env.pop("NO_COLOR", None)
    tools = {
        "floor": lambda d: [floor, d],
        "ls -C": lambda d: ["ls", "-C", d],
        "qlst": lambda d: [qlst, "/p", "C:" + d],  # /p: the default settings pause; this turns it off
    }
    modes = {"pipe": run_pipe, "pty": run_pty}
    results = {}
    for count in sizes:
        directory = os.path.join(args.scratch, "d%d" % count)
        for mode, runner in modes.items():
            for tool, argv in tools.items():
                runner(argv(directory), env, args.scratch)  # warm-up
        for rep in range(args.reps):
            for mode, runner in modes.items():
                for tool, argv in tools.items():
                    elapsed, rss, out, rc = runner(argv(directory), env, args.scratch)
                    if rc != 0:
                        sys.exit("%s failed with %d on %s (%s)" % (tool, rc, directory, mode))
                    results.setdefault((count, mode, tool), []).append((elapsed, rss, out))
        log("done %d" % count)

    print("| entries | output | tool | median wall (ms) | per entry (us) | vs floor | vs ls -C | max RSS (KiB) | output bytes |")
    print("|---:|---|---|---:|---:|---:|---:|---:|---:|")
    for count in sizes:
        for mode in modes:
            floor_ms = statistics.median(r[0] for r in results[(count, mode, "floor")]) * 1000
            ls_ms = statistics.median(r[0] for r in results[(count, mode, "ls -C")]) * 1000
            for tool in tools:
                runs = results[(count, mode, tool)]
                ms = statistics.median(r[0] for r in runs) * 1000
                rss = max(r[1] for r in runs)
                print("| %d | %s | %s | %.1f | %.3f | %.2fx | %.2fx | %d | %d |" % (
                    count, mode, tool, ms, ms * 1000 / count, ms / floor_ms, ms / ls_ms, rss, runs[-1][2]))


if __name__ == "__main__":
    main()
