#!/usr/bin/python3
"""Listing benchmark: qlst beside the floor of a listing (read the directory
and stat every entry, on one thread and spread over T threads), `ls -C`,
`ls -C --color=always -w 80`, and `lsd` and `exa` (installed by the script
when missing), on directories of 10 to 1,000,000 entries, with output to a
pipe and into a pseudo-terminal of 80 by 25.

Usage: /usr/bin/python3 bench/run_bench.py [--scratch DIR] [--reps N]
                                           [--sizes 10,100,...,1000000]
                                           [--build DIR] [--picture FILE]
                                           [--threshold-reps N]

The scratch directories are made once and kept (a marker beside each tells
that it is complete); remove the scratch folder to make them anew. The
tools run interleaved, one after the other within each repetition, after
one warm-up run each; directories of up to 1,000 entries get twenty times
the repetitions. Wall time is from the spawn to the exit of the tool,
spawned directly; the peak memory is the maximum resident set size that
`/usr/bin/time` reports for the warm-up run (the figure is the tool's own,
not that of the forked interpreter). Medians and ratios are printed as
Markdown tables, the time against the entries is drawn into --picture
(SVG, or PNG when the name ends so), and the directory search with one
thread and with the pool is timed in the process around the pool's
threshold. The figures are saved in the scratch folder as results.json;
--redraw results.json prints the tables and draws the picture again.
"""

import argparse
import fcntl
import json
import os
import random
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import termios
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EXTENSIONS = ["txt", "c", "cpp", "h", "exe", "html", "o", "gz", "md", "", "", "json", "py", "tar.gz", "jpeg"]
PACKAGES = {"/usr/bin/time": "time", "/usr/bin/lsd": "lsd", "/usr/bin/exa": "exa"}
THRESHOLD_SIZES = [64, 128, 256, 384, 512, 768, 1024, 2048, 4096]
TIME = "/usr/bin/time"
FLOOR = "floor"  # the one-thread floor, the base of the ratios on a pipe
LS_COLOUR = "ls -C --color=always -w 80"  # the base of the ratios in a terminal
SLOW = 60  # seconds: a warm-up run stopped then is not repeated, nor run on more entries


def log(text):
    print(text, file=sys.stderr, flush=True)


def install_missing():
    """time, lsd, exa and matplotlib, through the project's installer."""
    missing = [package for path, package in PACKAGES.items() if not os.path.exists(path)]
    try:
        import matplotlib  # noqa: F401
    except ImportError:
        missing.append("python3-matplotlib")
    if missing:
        subprocess.run(["bash", os.path.join(ROOT, "scripts", "install-test-deps.sh")] + missing, check=True,
                       stdout=subprocess.DEVNULL)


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
                    "-DBUILD_TESTING=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "-j", "8", "--target", "qlst", "default_cfg"], check=True,
                   stdout=subprocess.DEVNULL)
    floor = os.path.join(build_dir, "bench_floor")
    subprocess.run(["g++", "-O2", "-std=c++20", "-pthread", "-o", floor, os.path.join(ROOT, "bench", "floor.cpp")],
                   check=True)
    threshold = os.path.join(build_dir, "bench_threshold")
    subprocess.run(["g++", "-O2", "-std=c++20", "-pthread", "-I", os.path.join(ROOT, "src"), "-o", threshold,
                    os.path.join(ROOT, "bench", "threshold.cpp"), os.path.join(build_dir, "libqlst_core.a")],
                   check=True)
    return os.path.join(build_dir, "qlst"), floor, threshold


def drain(fd, child, limit):
    """Reads all the tool writes; after limit seconds (when given) its
    process group is killed. Returns the bytes read and whether it was."""
    total = 0
    deadline = None if limit is None else time.perf_counter() + limit
    stopped = False
    while True:
        wait = None if deadline is None else max(0.0, deadline - time.perf_counter())
        if not select.select([fd], [], [], wait)[0]:
            os.killpg(child.pid, signal.SIGKILL)
            deadline = None
            stopped = True
            continue
        try:
            chunk = os.read(fd, 1 << 16)
        except OSError:  # EIO: the pty's other side is closed
            break
        if not chunk:
            break
        total += len(chunk)
    return total, stopped


def peak_rss(path):
    with open(path) as f:
        return int(f.read().split()[-1])


def run_pipe(argv, env, cwd, limit=None):
    """Wall time, output bytes and exit status of one run to a pipe (None
    when it was stopped after limit seconds)."""
    read_end, write_end = os.pipe()
    start = time.perf_counter()
    child = subprocess.Popen(argv, stdout=write_end, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL,
                             env=env, cwd=cwd, start_new_session=True)
    os.close(write_end)
    out, stopped = drain(read_end, child, limit)
    _, status, _ = os.wait4(child.pid, 0)
    elapsed = time.perf_counter() - start
    os.close(read_end)
    return elapsed, out, None if stopped else os.waitstatus_to_exitcode(status)


def run_pty(argv, env, cwd, limit=None):
    """The same into a pseudo-terminal of 80 by 25 that is the tool's
    controlling terminal."""
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))

    def controlling_terminal():
        os.setsid()
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)

    start = time.perf_counter()
    child = subprocess.Popen(argv, stdin=slave, stdout=slave, stderr=slave, env=env, cwd=cwd,
                             preexec_fn=controlling_terminal)
    os.close(slave)
    out, stopped = drain(master, child, limit)
    _, status, _ = os.wait4(child.pid, 0)
    elapsed = time.perf_counter() - start
    os.close(master)
    return elapsed, out, None if stopped else os.waitstatus_to_exitcode(status)


def tools(qlst, floor):
    """name -> (argv of a directory, the outputs it runs to)."""
    both = ("pipe", "pty")
    table = {FLOOR: (lambda d: [floor, d, "1"], ("pipe",))}
    for threads in (2, 4, 8):
        table["floor T=%d" % threads] = ((lambda t: lambda d: [floor, d, str(t)])(threads), ("pipe",))
    table["ls -C"] = (lambda d: ["ls", "-C", d], both)
    table[LS_COLOUR] = (lambda d: ["ls", "-C", "--color=always", "-w", "80", d], both)
    if os.path.exists("/usr/bin/lsd"):
        table["lsd"] = (lambda d: ["lsd", "--color", "always", "--icon", "never", d], both)
    if os.path.exists("/usr/bin/exa"):
        table["exa"] = (lambda d: ["exa", "--grid", "--colour=always", "--no-icons", d], both)
    table["qlst"] = (lambda d: [qlst, "/p", "C:" + d], both)  # /p: the default settings pause; this turns it off
    return table


def measure(sizes, table, reps, env, scratch):
    """{(count, mode, tool): {"wall": [...], "rss": KiB, "out": bytes}};
    a tool whose warm-up run is stopped after SLOW seconds has no entry
    there, for this size and the larger ones."""
    runners = {"pipe": run_pipe, "pty": run_pty}
    rss_file = os.path.join(scratch, "rss")
    results = {}
    too_slow = set()
    for count in sizes:
        directory = os.path.join(scratch, "d%d" % count)
        runs = []
        for tool, (argv, modes) in table.items():
            runs += [(mode, tool, argv(directory)) for mode in modes if (mode, tool) not in too_slow]
        for mode, tool, argv in list(runs):  # warm-up, with the peak memory
            _, out, rc = runners[mode]([TIME, "-f", "%M", "-o", rss_file] + argv, env, scratch, SLOW)
            if rc is None:
                log("%s (%s) stopped after %d s at %d entries" % (tool, mode, SLOW, count))
                too_slow.add((mode, tool))
                runs.remove((mode, tool, argv))
                continue
            if rc != 0:
                sys.exit("%s failed with %d on %s (%s)" % (tool, rc, directory, mode))
            results[(count, mode, tool)] = {"wall": [], "rss": peak_rss(rss_file), "out": out}
        for rep in range(reps * 20 if count <= 1000 else reps):
            for mode, tool, argv in runs:
                elapsed, out, rc = runners[mode](argv, env, scratch)
                if rc != 0:
                    sys.exit("%s failed with %d on %s (%s)" % (tool, rc, directory, mode))
                results[(count, mode, tool)]["wall"].append(elapsed)
        log("%d entries: qlst %.2fx the floor on a pipe, %.2fx %s in a terminal (load %.1f)" % (
            count, median_ms(results, (count, "pipe", "qlst")) / median_ms(results, (count, "pipe", FLOOR)),
            median_ms(results, (count, "pty", "qlst")) / median_ms(results, (count, "pty", LS_COLOUR)), LS_COLOUR,
            os.getloadavg()[0]))
    return results


def median_ms(results, key):
    return statistics.median(results[key]["wall"]) * 1000


def print_table(sizes, table, results):
    print("| entries | output | tool | median wall (ms) | per entry (us) | vs floor | vs %s | max RSS (KiB) "
          "| RSS vs ls -C | output bytes |" % LS_COLOUR)
    print("|---:|---|---|---:|---:|---:|---:|---:|---:|---:|")
    for count in sizes:
        floor_ms = median_ms(results, (count, "pipe", FLOOR))
        for mode in ("pipe", "pty"):
            ls_ms = median_ms(results, (count, mode, LS_COLOUR))
            ls_rss = results[(count, mode, "ls -C")]["rss"]
            for tool, (_, modes) in table.items():
                if mode not in modes:
                    continue
                if (count, mode, tool) not in results:
                    print("| %d | %s | %s | stopped after %d s | | | | | | |" % (count, mode, tool, SLOW))
                    continue
                r = results[(count, mode, tool)]
                ms = median_ms(results, (count, mode, tool))
                print("| %d | %s | %s | %.2f | %.3f | %.2fx | %.2fx | %d | %.2fx | %d |" % (
                    count, mode, tool, ms, ms * 1000 / count, ms / floor_ms, ms / ls_ms, r["rss"],
                    r["rss"] / ls_rss, r["out"]))


def draw(sizes, table, results, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    matplotlib.rcParams["svg.hashsalt"] = "qlst"  # the same picture for the same figures
    fig, axes = plt.subplots(1, 2, figsize=(11, 4.6), sharey=True)
    colours = plt.get_cmap("tab10").colors
    for ax, mode in zip(axes, ("pipe", "pty")):
        for number, (tool, (_, modes)) in enumerate(table.items()):
            if mode not in modes:
                continue
            style = {"linewidth": 2.6, "color": "black"}
            if tool != "qlst":
                style = {"linewidth": 1.2, "color": colours[number % len(colours)]}
            if tool.startswith("floor"):
                style["linestyle"] = "--"
            shown = [c for c in sizes if (c, mode, tool) in results]
            ax.plot(shown, [median_ms(results, (c, mode, tool)) for c in shown], marker="o", markersize=3,
                    label=tool, **style)
        ax.set_xscale("log")
        ax.set_yscale("log")
        ax.set_xlabel("entries")
        ax.set_title("output to a pipe" if mode == "pipe" else "output into a terminal (80 by 25)")
        ax.grid(True, which="major", linewidth=0.4)
        ax.legend(fontsize=7)
    axes[0].set_ylabel("median wall time (ms)")
    fig.suptitle("Time against entries, %d CPUs" % len(os.sched_getaffinity(0)))
    fig.tight_layout()
    fig.savefig(path, metadata={"Date": None})
    log("wrote %s" % path)


def threshold_table(threshold_tool, scratch, reps):
    directories = []
    for count in THRESHOLD_SIZES:
        path = os.path.join(scratch, "t%d" % count)
        make_directory(path, count, count)
        directories.append(path)
    out = subprocess.run([threshold_tool, str(reps)] + directories, check=True, capture_output=True, text=True)
    lines = out.stdout.strip().split("\n")
    threshold = lines[0].split("from ")[-1].split(" names")[0]
    print("| names read | one thread (us) | pool from the first name (us) | ratio | pool from %s names (us) | ratio |"
          % threshold)
    print("|---:|---:|---:|---:|---:|---:|")
    for line, count in zip(lines[1:], THRESHOLD_SIZES):
        _, one, at_once, usual = line.split("\t")
        print("| %d | %s | %s | %.2f | %s | %.2f |" % (count + 2, one, at_once, float(at_once) / float(one), usual,
                                                      float(usual) / float(one)))  # "." and ".." are read too


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--scratch", default="/tmp/qlst-bench")
    parser.add_argument("--reps", type=int, default=7)
    parser.add_argument("--sizes", default="10,100,1000,10000,100000,1000000")
    parser.add_argument("--build", default=os.path.join(ROOT, "build-bench"))
    parser.add_argument("--picture", default=os.path.join(ROOT, "docs", "pictures", "performance.svg"))
    parser.add_argument("--threshold-reps", type=int, default=41)
    parser.add_argument("--redraw", metavar="RESULTS", help="the tables and the picture of a saved run")
    args = parser.parse_args()
    sizes = [int(s) for s in args.sizes.split(",")]

    if args.redraw:
        with open(args.redraw) as f:
            saved = json.load(f)
        results = {(c, m, t): {"wall": w, "rss": r, "out": o} for c, m, t, w, r, o in saved["results"]}
        sizes = saved["sizes"]
        table = {tool: (None, tuple(modes)) for tool, modes in saved["tools"]}
        print(saved["heading"])
        print_table(sizes, table, results)
        draw(sizes, table, results, args.picture)
        return

    install_missing()
    qlst, floor, threshold_tool = build(args.build)
    os.makedirs(args.scratch, exist_ok=True)
    for count in sizes:
        make_directory(os.path.join(args.scratch, "d%d" % count), count, count)

    env = dict(os.environ)
    env.update({"PATH": args.build + ":" + env.get("PATH", "/usr/bin:/bin"), "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8",
                "TERM": "xterm-256color", "COLUMNS": "80"})
    env.pop("NO_COLOR", None)
    table = tools(qlst, floor)
    cpus = len(os.sched_getaffinity(0))
    load_before = os.getloadavg()
    started = time.time()
    results = measure(sizes, table, args.reps, env, args.scratch)
    load_after = os.getloadavg()

    heading = ("%s, %d CPUs (%d online), qlst's pool of %d threads; load average %.1f / %.1f / %.1f before, "
               "%.1f / %.1f / %.1f after; %d repetitions (%d up to 1,000 entries), %.0f s.\n" % (
                   time.strftime("%Y-%m-%d %H:%M"), cpus, os.cpu_count(), min(cpus, 8), *load_before, *load_after,
                   args.reps, args.reps * 20, time.time() - started))
    saved = os.path.join(args.scratch, "results.json")
    with open(saved, "w") as f:
        json.dump({"heading": heading, "sizes": sizes, "tools": [[t, m] for t, (_, m) in table.items()],
                   "results": [[c, m, t, r["wall"], r["rss"], r["out"]] for (c, m, t), r in results.items()]}, f)
    log("saved %s (--redraw %s draws it again)" % (saved, saved))
    print(heading)
    print_table(sizes, table, results)
    print()
    threshold_table(threshold_tool, args.scratch, args.threshold_reps)
    draw(sizes, table, results, args.picture)


if __name__ == "__main__":
    main()
