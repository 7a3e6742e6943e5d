#!/usr/bin/python3
"""Names in other scripts against names in ASCII: one or more builds of
qlst, each listing a directory of ASCII names and one of the same shape
whose names are in Cyrillic and CJK, with output to a pipe and into a
pseudo-terminal of 80 by 25 (its controlling terminal; the runners are
bench/run_bench.py's), interleaved within each repetition after one
warm-up run each. A small directory of each kind (10 entries) gives the
start-up.

Usage: /usr/bin/python3 bench/names_bench.py [--scratch DIR] [--entries N]
                                             [--reps N] [--small-reps N]
                                             [--switches /s]
                                             LABEL=QLST [LABEL=QLST ...]

Each QLST is a built qlst with its qlst.cfg beside it. The directories are
made once under --scratch (default /tmp/qlst-names-bench) and kept; remove
the folder when done. Wall time is from the spawn to the exit (median);
peak memory is the maximum resident set size that /usr/bin/time reports
for the warm-up run. The ratio is the other scripts' names against the
ASCII names of the same build.
"""

import argparse
import os
import random
import statistics

from run_bench import EXTENSIONS, TIME, log, peak_rss, run_pipe, run_pty

CYRILLIC = "абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЭЮЯ"
CJK = "日本語中文漢字東京大阪北京上海資料写真文書設定音楽動画한국어파일사진"
ASCII = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-"


def make_directory(path, count, script, seed):
    """count entries of mixed name lengths and extensions (the extensions in
    ASCII), 5% subdirectories; the names' letters from ASCII, or half
    Cyrillic and half CJK. The same seed gives the same shape."""
    marker = path + ".done"
    if os.path.exists(marker):
        return
    os.makedirs(path, exist_ok=True)
    rng = random.Random(seed)
    for made in range(count):
        length = rng.choice([1, 2, 3, 5, 8, 8, 8, 9, 12, 16, 24])
        picks = [rng.randrange(1 << 16) for _ in range(length)]
        if script:
            letters = CYRILLIC if made % 2 == 0 else CJK
        else:
            letters = ASCII
        stem = "".join(letters[p % len(letters)] for p in picks) + "%x" % made
        ext = rng.choice(EXTENSIONS)
        name = stem + ("." + ext if ext else "")
        full = os.path.join(path, name)
        if rng.random() < 0.05:
            os.mkdir(full)
        else:
            os.close(os.open(full, os.O_CREAT | os.O_WRONLY | os.O_EXCL, 0o644))
    with open(marker, "w") as f:
        f.write("%d\n" % count)


RUNNERS = {"pipe": run_pipe, "pty": run_pty}


def run(argv, env, output, cwd):
    """Wall seconds of one run to a pipe or a pty."""
    elapsed, _, status = RUNNERS[output](argv, env, cwd)
    if status != 0:
        raise RuntimeError("%s ended with %s" % (argv, status))
    return elapsed


def peak_memory(argv, env, output, scratch, cwd=None):
    """The maximum resident set size (KiB) of one run (in cwd, else in
    scratch), by /usr/bin/time, whose report goes to scratch."""
    report = os.path.join(scratch, "rss")
    run([TIME, "-f", "%M", "-o", report] + argv, env, output, cwd or scratch)
    return peak_rss(report)


def listing_env():
    """The environment of every benchmarked run: UTF-8, a colour terminal."""
    return {"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "TERM": "xterm-256color", "HOME": os.environ.get("HOME", "/")}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--scratch", default="/tmp/qlst-names-bench")
    parser.add_argument("--entries", type=int, default=100000)
    parser.add_argument("--reps", type=int, default=9)
    parser.add_argument("--small-reps", type=int, default=200)
    parser.add_argument("--switches", default="", help="more switches for every run, e.g. /s (no sort)")
    parser.add_argument("builds", nargs="+", help="LABEL=path of a built qlst")
    args = parser.parse_args()
    builds = [(label, os.path.abspath(qlst)) for label, qlst in (b.split("=", 1) for b in args.builds)]

    directories = {}
    for kind, script in (("ASCII", False), ("Cyrillic and CJK", True)):
        for entries in (10, args.entries):
            path = os.path.join(args.scratch, "%s-%d" % ("script" if script else "ascii", entries))
            make_directory(path, entries, script, seed=entries)
            directories[(kind, entries)] = path

    env = listing_env()
    cases = [(label, qlst, kind, entries, output)
             for entries in (10, args.entries) for output in ("pipe", "pty")
             for label, qlst in builds for kind in ("ASCII", "Cyrillic and CJK")]
    times = {c: [] for c in cases}
    memory = {}

    def argv(qlst, path):
        return [qlst, "/p"] + args.switches.split() + ["C:" + path]

    def env_of(qlst):
        return dict(env, PATH=os.path.dirname(qlst) + ":/usr/bin:/bin")

    for case in cases:  # warm-up
        label, qlst, kind, entries, output = case
        memory[case] = peak_memory(argv(qlst, directories[(kind, entries)]), env_of(qlst), output, args.scratch)
    for entries, reps in ((10, args.small_reps), (args.entries, args.reps)):
        for rep in range(reps):
            for case in cases:
                label, qlst, kind, n, output = case
                if n != entries:
                    continue
                times[case].append(run(argv(qlst, directories[(kind, n)]), env_of(qlst), output, args.scratch))
        log("%d entries done" % entries)

    print("| entries | output | build | names | median wall (ms) | vs ASCII | max RSS (KiB) |")
    print("|---:|---|---|---|---:|---:|---:|")
    for case in cases:
        label, qlst, kind, entries, output = case
        ascii_case = (label, qlst, "ASCII", entries, output)
        wall = statistics.median(times[case])
        ratio = wall / statistics.median(times[ascii_case])
        print("| %d | %s | %s | %s | %.2f | %.2fx | %d |" % (entries, output, label, kind, wall * 1000, ratio,
                                                         memory[case]))


if __name__ == "__main__":
    main()
