#!/usr/bin/python3
"""The names a shell hands over against the pattern: one or more builds of
qlst listing the .log files of a directory of 100,000 entries (a fifth of
them .log), once as `qlst '*.log'` (the pattern) and once as `qlst *.log`
(the 20,000 names the shell expands it to, in the shell's order; both
after "--", as names may begin with "-"), with
output to a pipe and into a pseudo-terminal of 80 by 25 (its controlling
terminal; the runners are bench/run_bench.py's), interleaved within each
repetition after one warm-up run each.

Usage: /usr/bin/python3 bench/arguments_bench.py [--scratch DIR] [--entries N]
                                                 [--reps N] [--switches /s]
                                                 LABEL=QLST [LABEL=QLST ...]

Each QLST is a built qlst with its qlst.cfg beside it. The directory is
made once under --scratch (default /tmp/qlst-arguments-bench) and kept;
remove the folder when done. Wall time is from the spawn to the exit
(median); peak memory is the maximum resident set size that /usr/bin/time
reports for the warm-up run. The runners and the memory are
bench/names_bench.py's. The ratio is the names against the pattern
of the same build.
"""

import argparse
import os
import random
import statistics

from names_bench import listing_env, peak_memory, run
from run_bench import EXTENSIONS, log


def make_directory(path, count, seed):
    """count files of mixed name lengths, every fifth a .log, the others of
    the benchmark's extensions; returns the .log names as a shell sorts
    them (by the C locale's byte order)."""
    marker = path + ".done"
    rng = random.Random(seed)
    names = []
    for made in range(count):
        stem = "".join(rng.choice("abcdefghijklmnopqrstuvwxyz_-0123456789")
                       for _ in range(rng.choice([3, 5, 8, 12, 16]))) + "%x" % made
        ext = "log" if made % 5 == 0 else rng.choice([e for e in EXTENSIONS if e != "log"])
        names.append(stem + ("." + ext if ext else ""))
    if not os.path.exists(marker):
        os.makedirs(path, exist_ok=True)
        for name in names:
            os.close(os.open(os.path.join(path, name), os.O_CREAT | os.O_WRONLY | os.O_EXCL, 0o644))
        with open(marker, "w") as f:
            f.write("%d\n" % count)
    return sorted((n for n in names if n.endswith(".log")), key=os.fsencode)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--scratch", default="/tmp/qlst-arguments-bench")
    parser.add_argument("--entries", type=int, default=100000)
    parser.add_argument("--reps", type=int, default=15)
    parser.add_argument("--switches", default="", help="more switches for every run, e.g. /s (no sort)")
    parser.add_argument("builds", nargs="+", help="LABEL=path of a built qlst")
    args = parser.parse_args()
    builds = [(label, os.path.abspath(qlst)) for label, qlst in (b.split("=", 1) for b in args.builds)]
    directory = os.path.join(args.scratch, "logs-%d" % args.entries)
    names = make_directory(directory, args.entries, seed=args.entries)
    log("%d entries, %d .log names" % (args.entries, len(names)))

    env = listing_env()
    forms = {"pattern": ["*.log"], "names": names}
    cases = [(label, qlst, form, output) for output in ("pipe", "pty") for label, qlst in builds for form in forms]
    times = {c: [] for c in cases}
    memory = {}

    def argv(qlst, form):
        # "--" first, as a shell user would type it: names may begin with "-".
        return [qlst, "/p"] + args.switches.split() + ["--"] + forms[form]

    def env_of(qlst):
        return dict(env, PATH=os.path.dirname(qlst) + ":/usr/bin:/bin")

    for case in cases:  # warm-up
        label, qlst, form, output = case
        memory[case] = peak_memory(argv(qlst, form), env_of(qlst), output, args.scratch, cwd=directory)
    for rep in range(args.reps):
        for case in cases:
            label, qlst, form, output = case
            times[case].append(run(argv(qlst, form), env_of(qlst), output, directory))
    print("| output | build | arguments | median wall (ms) | vs the pattern | max RSS (KiB) |")
    print("|---|---|---|---:|---:|---:|")
    for case in cases:
        label, qlst, form, output = case
        wall = statistics.median(times[case])
        ratio = wall / statistics.median(times[(label, qlst, "pattern", output)])
        print("| %s | %s | %s | %.2f | %.2fx | %d |" % (output, label, "`*.log` (%d names)" % len(names)
                                                      if form == "names" else "`'*.log'`", wall * 1000, ratio,
                                                      memory[case]))


if __name__ == "__main__":
    main()
