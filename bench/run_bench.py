#!/usr/bin/python3
"""Listing benchmark: qlst beside the floor of a listing (read the directory
and stat every entry, on one thread and spread over T threads), `ls -C`,
`ls -C --color=always -w 80`, and `lsd` and `exa` (installed by the script
when missing), on directories of 10 to 1,000,000 entries, with output to a
pipe and into a pseudo-terminal of 80 by 25.

Usage: /usr/bin/python3 bench/run_bench.py [--issue] [--baseline REV]
                                           [--scratch DIR] [--reps N]
                                           [--sizes 10,100,...,1000000]
                                           [--shapes random,scale,prefix,long]
                                           [--build DIR] [--picture FILE]
                                           [--threshold-reps N]

The directories hold names of one of these shapes: random (mixed lengths
and extensions), scale (bench/scale_1m.sh's f0000000.txt and on, eight
extensions: names that share their first characters), prefix
(IMG_2026_0000000.jpg and on: one extension, fourteen shared characters)
and long (255 bytes, all but the last ten shared). qlst runs in its
default order (by extension), with /s (no sort) and /n (by name); in a
pseudo-terminal it also runs with the pause on, timed to its first
"<MORE>" (the first screen). --baseline REV builds that revision of the
project beside the current one and times its qlst the same way, in the
same repetitions. --issue runs only the rows of the sort's targets: the
floors, qlst and the baseline at 10, 100,000 and 1,000,000 entries in
every shape (long at 100,000 only), pinned to two CPUs at 100,000, and
`ls -C --color=always -w 80` at 10; it prints the targets against both.
After the tables, bench/sort.cpp times the sort alone in the process, for
each build, on a million items of each shape.

The scratch directories are made once and kept (a marker beside each tells
that it is complete); remove the scratch folder to make them anew. The
tools run interleaved, one after the other within each repetition in an
order shuffled anew for each, after one warm-up run each; directories of
up to 1,000 entries get twenty times the repetitions. Wall time is from the spawn to the exit of the tool,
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
FLOOR = "floor"  # the one-thread floor
FLOOR_8 = "floor T=8"  # the 8-thread floor, the base of the ratios on a pipe
LS_COLOUR = "ls -C --color=always -w 80"  # the base of the ratios in a terminal
FIRST_SCREEN = " first screen"  # a qlst row timed to its first "<MORE>", pause on
PINNED = ["taskset", "-c", "0,1"]
SLOW = 60  # seconds: a warm-up run stopped then is not repeated, nor run on more entries
SHAPES = ("random", "scale", "prefix", "long")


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


def make_directory(path, count, fill):
    """A directory of count entries that fill(path, count) makes, once: a
    marker beside it tells that it is complete."""
    marker = path + ".done"
    if os.path.exists(marker):
        return
    if os.path.exists(path):
        shutil.rmtree(path)
    os.makedirs(path)
    start = time.monotonic()
    fill(path, count)
    with open(marker, "w") as f:
        f.write("%d\n" % count)
    log("made %s (%d entries) in %.1f s" % (path, count, time.monotonic() - start))


def fill_random(path, count, seed):
    """Random names: mixed name lengths and extensions, some hidden, about
    5% subdirectories, about 20% files with a size (sparse, by truncate)."""
    rng = random.Random(seed)
    letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-"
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


def fill_shape(path, count, shape):
    """Names of a shape other than random: every 50th a directory (scale),
    every 10th file with a size."""
    exts = ["txt", "cpp", "exe", "h", "md", "", "json", "o"]
    for k in range(count):
        if shape == "scale":
            ext = exts[k % len(exts)]
            name = "f%07d" % k + ("." + ext if ext else "")
        elif shape == "prefix":
            name = "IMG_2026_%07d.jpg" % k
        else:
            name = "x" * 243 + "%07d.dat" % k
        full = os.path.join(path, name)
        if shape == "scale" and k % 50 == 0:
            os.mkdir(full)
            continue
        fd = os.open(full, os.O_CREAT | os.O_WRONLY | os.O_EXCL, 0o644)
        if k % 10 == 0:
            os.ftruncate(fd, k)
        os.close(fd)


def directory_of(scratch, count, shape):
    return os.path.join(scratch, "d%d" % count if shape == "random" else "%s%d" % (shape, count))


def make_directories(scratch, sizes, shapes):
    for count, shape in rows_of(sizes, shapes):
        if shape == "random":
            make_directory(directory_of(scratch, count, shape), count, lambda p, n: fill_random(p, n, n))
        else:
            make_directory(directory_of(scratch, count, shape), count, lambda p, n, s=shape: fill_shape(p, n, s))


def rows_of(sizes, shapes):
    """(count, shape) of each directory: the shapes other than random from
    100,000 entries on, long only at 100,000."""
    return [(c, s) for c in sizes for s in shapes
            if s == "random" or (c >= 100000 and (s != "long" or c == 100000))]


def cmake_build(source, build_dir):
    subprocess.run(["cmake", "-S", source, "-B", build_dir, "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                    "-DBUILD_TESTING=OFF", "-DQLST_TESTS=OFF", "--no-warn-unused-cli"], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "-j", "8", "--target", "qlst", "default_cfg"], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(build_dir, "qlst")


def build(build_dir):
    qlst = cmake_build(ROOT, build_dir)
    floor = os.path.join(build_dir, "bench_floor")
    subprocess.run(["g++", "-O2", "-std=c++20", "-pthread", "-o", floor, os.path.join(ROOT, "bench", "floor.cpp")],
                   check=True)
    threshold = os.path.join(build_dir, "bench_threshold")
    subprocess.run(["g++", "-O2", "-std=c++20", "-pthread", "-I", os.path.join(ROOT, "src"), "-o", threshold,
                    os.path.join(ROOT, "bench", "threshold.cpp"), os.path.join(build_dir, "libqlst_core.a")],
                   check=True)
    return qlst, floor, threshold


def build_sort_tool(source, build_dir):
    """bench/sort.cpp against the library of a build of source."""
    tool = os.path.join(build_dir, "bench_sort")
    subprocess.run(["g++", "-O2", "-std=c++20", "-I", os.path.join(source, "src"), "-o", tool,
                    os.path.join(ROOT, "bench", "sort.cpp"), os.path.join(build_dir, "libqlst_core.a")], check=True)
    return tool


def sort_table(sort_tools, rounds=3, reps=5):
    """The sort alone, in the process, for each build: the medians of the
    rounds, the tools run by turns."""
    names = {1: "by name", 2: "by extension", 3: "by size"}
    figures = {}
    for _ in range(rounds):
        for build, tool in sort_tools:
            out = subprocess.run([tool, str(reps)], check=True, capture_output=True, text=True).stdout
            for line in out.strip().split("\n"):
                shape, count, method, ms = line.split("\t")
                figures.setdefault((shape, int(count), int(method), build), []).append(float(ms))
    builds = [build for build, _ in sort_tools]
    print("| names | items | order | " + " | ".join("%s (ms)" % b for b in builds) +
          (" | %s vs %s |" % (builds[0], builds[1]) if len(builds) > 1 else " |"))
    print("|---|---:|---|" + "---:|" * (len(builds) + (1 if len(builds) > 1 else 0)))
    rows = sorted({k[:3] for k in figures}, key=lambda k: (SHAPES.index(k[0]), (2, 1, 3).index(k[2])))
    for shape, count, method in rows:
        medians = [statistics.median(figures[(shape, count, method, b)]) for b in builds]
        cells = ["%.1f" % m for m in medians]
        if len(builds) > 1:
            cells.append("%.2fx" % (medians[0] / medians[1]))
        print("| %s | %d | %s | %s |" % (shape, count, names[method], " | ".join(cells)))


def build_baseline(revision, scratch):
    """qlst of another revision of the project, from its files as git has
    them, built in the scratch folder."""
    commit = subprocess.run(["git", "-C", ROOT, "rev-parse", "--short", revision], check=True, capture_output=True,
                            text=True).stdout.strip()
    source = os.path.join(scratch, "baseline-%s" % commit)
    if not os.path.exists(os.path.join(source, "CMakeLists.txt")):
        os.makedirs(source, exist_ok=True)
        archive = subprocess.Popen(["git", "-C", ROOT, "archive", commit], stdout=subprocess.PIPE)
        subprocess.run(["tar", "-x", "-C", source], stdin=archive.stdout, check=True)
        if archive.wait() != 0:
            sys.exit("git archive %s failed" % commit)
    return commit, cmake_build(source, source + "-build")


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


def spawn_in_pty(argv, env, cwd):
    """The tool started in a pseudo-terminal of 80 by 25 that is its
    controlling terminal: the terminal's master side, the child and the
    time of the spawn."""
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))

    def controlling_terminal():
        os.setsid()
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)

    start = time.perf_counter()
    child = subprocess.Popen(argv, stdin=slave, stdout=slave, stderr=slave, env=env, cwd=cwd,
                             preexec_fn=controlling_terminal)
    os.close(slave)
    return master, child, start


def run_pty(argv, env, cwd, limit=None):
    """The same into a pseudo-terminal of 80 by 25 that is the tool's
    controlling terminal."""
    master, child, start = spawn_in_pty(argv, env, cwd)
    out, stopped = drain(master, child, limit)
    _, status, _ = os.wait4(child.pid, 0)
    elapsed = time.perf_counter() - start
    os.close(master)
    return elapsed, out, None if stopped else os.waitstatus_to_exitcode(status)


def run_first_screen(argv, env, cwd, limit=None):
    """The time from the spawn to the first "<MORE>" that the tool writes
    into a pseudo-terminal of 80 by 25 (its controlling terminal), its
    output bytes so far, and 0; the tool is then killed. None for the time
    when it ended or was stopped before that."""
    master, child, start = spawn_in_pty(argv, env, cwd)
    seen = b""
    total = 0
    elapsed = None
    deadline = None if limit is None else start + limit
    while elapsed is None:
        wait = None if deadline is None else max(0.0, deadline - time.perf_counter())
        if not select.select([master], [], [], wait)[0]:
            break
        try:
            chunk = os.read(master, 1 << 16)
        except OSError:
            break
        if not chunk:
            break
        total += len(chunk)
        seen = seen[-8:] + chunk
        if b"<MORE>" in seen:
            elapsed = time.perf_counter() - start
    os.killpg(child.pid, signal.SIGKILL)
    os.wait4(child.pid, 0)
    os.close(master)
    return elapsed, total, None if elapsed is None else 0


def tools(qlst, floor, baseline=None, issue=False):
    """name -> (argv of a directory, the outputs it runs to, the rows it
    runs on: a test of (count, shape)). baseline: (commit, its qlst)."""
    both = ("pipe", "pty")
    every = lambda count, shape: True  # noqa: E731
    random_only = lambda count, shape: shape == "random"  # noqa: E731
    pinned_rows = (lambda count, shape: count == 100000 and shape == "random") if issue else random_only
    table = {FLOOR: (lambda d: [floor, d, "1"], ("pipe",), every)}
    for threads in (2, 4, 8):
        if issue and threads != 8:
            continue
        table["floor T=%d" % threads] = ((lambda t: lambda d: [floor, d, str(t)])(threads), ("pipe",), every)
    table["floor pinned"] = (lambda d: PINNED + [floor, d, "1"], ("pipe",), pinned_rows)
    ls_rows = (lambda count, shape: count <= 10 and shape == "random") if issue else random_only
    if not issue:
        table["ls -C"] = (lambda d: ["ls", "-C", d], both, random_only)
    table[LS_COLOUR] = (lambda d: ["ls", "-C", "--color=always", "-w", "80", d], both, ls_rows)
    if not issue and os.path.exists("/usr/bin/lsd"):
        table["lsd"] = (lambda d: ["lsd", "--color", "always", "--icon", "never", d], both, random_only)
    if not issue and os.path.exists("/usr/bin/exa"):
        table["exa"] = (lambda d: ["exa", "--grid", "--colour=always", "--no-icons", d], both, random_only)
    paged = lambda count, shape: count >= 10000  # noqa: E731
    builds = [("qlst", qlst)] + ([("qlst@" + baseline[0], baseline[1])] if baseline else [])
    for name, binary in builds:
        # /p: the default settings pause; this turns it off.
        table[name] = ((lambda b: lambda d: [b, "/p", "C:" + d])(binary), both, every)
        table[name + " /s"] = ((lambda b: lambda d: [b, "/p", "/s", "C:" + d])(binary), ("pipe",), every)
        table[name + " /n"] = ((lambda b: lambda d: [b, "/p", "/n", "C:" + d])(binary), ("pipe",), every)
        table[name + " pinned"] = ((lambda b: lambda d: PINNED + [b, "/p", "C:" + d])(binary), ("pipe",),
                                   pinned_rows)
        table[name + FIRST_SCREEN] = ((lambda b: lambda d: [b, "C:" + d])(binary), ("pty",), paged)
    return table


def tool_env(env, argv):
    """The environment of one run: a qlst finds the settings beside it first."""
    program = argv[len(PINNED)] if argv[:len(PINNED)] == PINNED else argv[0]
    if os.path.basename(program) != "qlst":
        return env
    return dict(env, PATH=os.path.dirname(program) + ":" + env["PATH"])


def measure(sizes, shapes, table, reps, env, scratch):
    """{(count, shape, mode, tool): {"wall": [...], "rss": KiB, "out": bytes}};
    a tool whose warm-up run is stopped after SLOW seconds has no entry
    there, for this size and the larger ones."""
    runners = {"pipe": run_pipe, "pty": run_pty}
    rss_file = os.path.join(scratch, "rss")
    results = {}
    too_slow = set()
    for count, shape in rows_of(sizes, shapes):
        directory = directory_of(scratch, count, shape)
        runs = []
        for tool, (argv, modes, when) in table.items():
            if when(count, shape):
                runs += [(mode, tool, argv(directory)) for mode in modes if (mode, tool) not in too_slow]
        for mode, tool, argv in list(runs):  # warm-up, with the peak memory
            if tool.endswith(FIRST_SCREEN):
                _, out, rc = run_first_screen(argv, tool_env(env, argv), scratch, SLOW)
                rss = None
            else:
                _, out, rc = runners[mode]([TIME, "-f", "%M", "-o", rss_file] + argv, tool_env(env, argv), scratch,
                                           SLOW)
                rss = None if rc is None else peak_rss(rss_file)
            if rc is None:
                log("%s (%s) stopped after %d s at %d entries" % (tool, mode, SLOW, count))
                too_slow.add((mode, tool))
                runs.remove((mode, tool, argv))
                continue
            if rc != 0:
                sys.exit("%s failed with %d on %s (%s)" % (tool, rc, directory, mode))
            results[(count, shape, mode, tool)] = {"wall": [], "rss": rss, "out": out}
        for rep in range(reps * 20 if count <= 1000 else reps):
            # In a new order each time, so that no tool always follows the
            # same one (the 8-thread floor, say).
            random.Random(rep).shuffle(runs)
            for mode, tool, argv in runs:
                runner = run_first_screen if tool.endswith(FIRST_SCREEN) else runners[mode]
                elapsed, out, rc = runner(argv, tool_env(env, argv), scratch)
                if rc != 0:
                    sys.exit("%s failed with %s on %s (%s)" % (tool, rc, directory, mode))
                results[(count, shape, mode, tool)]["wall"].append(elapsed)
        log("%d entries (%s): qlst %.2fx %s on a pipe (load %.1f)" % (
            count, shape, median_ms(results, (count, shape, "pipe", "qlst")) /
            median_ms(results, (count, shape, "pipe", FLOOR_8)), FLOOR_8, os.getloadavg()[0]))
    return results


def median_ms(results, key):
    return statistics.median(results[key]["wall"]) * 1000


def ratio(results, key, base):
    if key not in results or base not in results:
        return ""
    return "%.2fx" % (median_ms(results, key) / median_ms(results, base))


def print_table(sizes, shapes, table, results):
    print("| entries | names | output | tool | median wall (ms) | per entry (us) | vs %s | vs %s | vs %s "
          "| max RSS (KiB) | output bytes |" % (FLOOR_8, FLOOR, LS_COLOUR))
    print("|---:|---|---|---|---:|---:|---:|---:|---:|---:|---:|")
    for count, shape in rows_of(sizes, shapes):
        for mode in ("pipe", "pty"):
            for tool, (_, modes, when) in table.items():
                if mode not in modes or not when(count, shape):
                    continue
                key = (count, shape, mode, tool)
                if key not in results:
                    print("| %d | %s | %s | %s | stopped after %d s | | | | | | |" % (count, shape, mode, tool, SLOW))
                    continue
                r = results[key]
                ms = median_ms(results, key)
                print("| %d | %s | %s | %s | %.2f | %.3f | %s | %s | %s | %s | %d |" % (
                    count, shape, mode, tool, ms, ms * 1000 / count,
                    ratio(results, key, (count, shape, "pipe", FLOOR_8)) if mode == "pipe" else "",
                    ratio(results, key, (count, shape, "pipe", FLOOR)) if mode == "pipe" else "",
                    ratio(results, key, (count, shape, mode, LS_COLOUR)), "" if r["rss"] is None else r["rss"],
                    r["out"]))


def print_targets(results, builds):
    """The sort's targets against each build of qlst: its name, and the
    name of the build they are measured for ("qlst" or "qlst@REV")."""
    def cell(value, limit):
        if value is None:
            return "-"
        return "%.2fx%s" % (value, "" if limit is None else (" (met)" if value <= limit else " (not met)"))

    def rel(a, b):
        if a not in results or b not in results:
            return None
        return median_ms(results, a) / median_ms(results, b)

    rows = []
    for count in (1000000, 100000):
        rows.append(("%d entries to a pipe, default order: at most 1.25x %s" % (count, FLOOR_8), 1.25,
                     lambda q, c=count: rel((c, "random", "pipe", q), (c, "random", "pipe", FLOOR_8))))
        rows.append(("%d entries to a pipe, default order: at most 1.1x qlst /s" % count, 1.1,
                     lambda q, c=count: rel((c, "random", "pipe", q), (c, "random", "pipe", q + " /s"))))
        for shape in ("scale", "prefix"):
            for order, switch in (("default order", ""), ("by name", " /n")):
                rows.append(("%d %s names, %s: within 1.2x of the name order on random names" % (
                    count, shape, order), 1.2, lambda q, c=count, s=shape, w=switch: rel(
                        (c, s, "pipe", q + w), (c, "random", "pipe", q + " /n"))))
    rows.append(("100000 entries pinned to 2 CPUs: at most 0.75x the one-thread floor (pinned too)", 0.75,
                 lambda q: rel((100000, "random", "pipe", q + " pinned"), (100000, "random", "pipe", "floor pinned"))))
    rows.append(("10 entries to a pipe: at most 0.55x %s" % LS_COLOUR, 0.55,
                 lambda q: rel((10, "random", "pipe", q), (10, "random", "pipe", LS_COLOUR))))
    rows.append(("10 entries into a terminal: against %s" % LS_COLOUR, None,
                 lambda q: rel((10, "random", "pty", q), (10, "random", "pty", LS_COLOUR))))
    print("| target | " + " | ".join(name for name in builds) + " |")
    print("|---|" + "---:|" * len(builds))
    for text, limit, value in rows:
        print("| %s | %s |" % (text, " | ".join(cell(value(name), limit) for name in builds)))
    for count in (1000000, 100000):
        cells = []
        for name in builds:
            first = (count, "random", "pty", name + FIRST_SCREEN)
            whole = (count, "random", "pty", name)
            cells.append("%.0f ms (%.2fx the whole listing)" % (median_ms(results, first), rel(first, whole))
                         if first in results and whole in results else "-")
        print("| %d entries, pause on: time to the first screen | %s |" % (count, " | ".join(cells)))
        cells = []
        for name in builds:
            key = (count, "random", "pipe", name)
            cells.append("%.1f MiB" % (results[key]["rss"] / 1024) if key in results else "-")
        print("| %d entries: peak memory | %s |" % (count, " | ".join(cells)))


def draw(sizes, table, results, path):
    """The time against the entries, random names."""
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    matplotlib.rcParams["svg.hashsalt"] = "qlst"  # the same picture for the same figures
    fig, axes = plt.subplots(1, 2, figsize=(11, 4.6), sharey=True)
    colours = plt.get_cmap("tab10").colors
    for ax, mode in zip(axes, ("pipe", "pty")):
        for number, (tool, (_, modes, _)) in enumerate(table.items()):
            if mode not in modes:
                continue
            style = {"linewidth": 2.6, "color": "black"}
            if tool != "qlst":
                style = {"linewidth": 1.2, "color": colours[number % len(colours)]}
            if tool.startswith("floor"):
                style["linestyle"] = "--"
            if tool.startswith("qlst@"):
                style["linestyle"] = ":"
            shown = [c for c in sizes if (c, "random", mode, tool) in results]
            if not shown:
                continue
            ax.plot(shown, [median_ms(results, (c, "random", mode, tool)) for c in shown], marker="o", markersize=3,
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
        make_directory(path, count, lambda p, n: fill_random(p, n, n))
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
    parser.add_argument("--sizes", default=None, help="default 10,100,...,1000000; with --issue 10,100000,1000000")
    parser.add_argument("--shapes", default=",".join(SHAPES))
    parser.add_argument("--issue", action="store_true", help="only the rows of the sort's targets")
    parser.add_argument("--baseline", metavar="REV", help="also time qlst of this revision")
    parser.add_argument("--build", default=os.path.join(ROOT, "build-bench"))
    parser.add_argument("--picture", default=None,
                        help="default docs/pictures/performance.svg; with --issue issue.svg in the scratch folder")
    parser.add_argument("--threshold-reps", type=int, default=41)
    parser.add_argument("--redraw", metavar="RESULTS", help="the tables and the picture of a saved run")
    args = parser.parse_args()
    sizes = args.sizes or ("10,100000,1000000" if args.issue else "10,100,1000,10000,100000,1000000")
    sizes = [int(s) for s in sizes.split(",")]
    shapes = args.shapes.split(",")
    if args.picture is None:
        args.picture = (os.path.join(args.scratch, "issue.svg") if args.issue else
                        os.path.join(ROOT, "docs", "pictures", "performance.svg"))

    if args.redraw:
        with open(args.redraw) as f:
            saved = json.load(f)
        results = {}
        for row in saved["results"]:
            if len(row) == 6:  # a run from before the shapes: random names
                row = row[:1] + ["random"] + row[1:]
            c, shape, m, t, w, r, o = row
            results[(c, shape, m, t)] = {"wall": w, "rss": r, "out": o}
        sizes = saved["sizes"]
        shapes = saved.get("shapes", ["random"])
        table = {}
        for tool, modes in saved["tools"]:
            table[tool] = (None, tuple(modes), (lambda t: lambda c, s: any(
                (c, s, m, t) in results for m in ("pipe", "pty")))(tool))
        print(saved["heading"])
        print_table(sizes, shapes, table, results)
        print()
        print_targets(results, saved.get("builds", ["qlst"]))
        draw(sizes, table, results, args.picture)
        return

    install_missing()
    qlst, floor, threshold_tool = build(args.build)
    os.makedirs(args.scratch, exist_ok=True)
    baseline = build_baseline(args.baseline, args.scratch) if args.baseline else None
    sort_tools = [("qlst", build_sort_tool(ROOT, args.build))]
    if baseline:
        source = os.path.join(args.scratch, "baseline-%s" % baseline[0])
        sort_tools.append(("qlst@" + baseline[0], build_sort_tool(source, source + "-build")))
    make_directories(args.scratch, sizes, shapes)

    env = dict(os.environ)
    env.update({"PATH": env.get("PATH", "/usr/bin:/bin"), "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8",
                "TERM": "xterm-256color", "COLUMNS": "80"})
    env.pop("NO_COLOR", None)
    table = tools(qlst, floor, baseline, args.issue)
    builds = ["qlst"] + (["qlst@" + baseline[0]] if baseline else [])
    cpus = len(os.sched_getaffinity(0))
    load_before = os.getloadavg()
    started = time.time()
    results = measure(sizes, shapes, table, args.reps, env, args.scratch)
    load_after = os.getloadavg()

    heading = ("%s, %d CPUs (%d online), qlst's pool of %d threads; load average %.1f / %.1f / %.1f before, "
               "%.1f / %.1f / %.1f after; %d repetitions (%d up to 1,000 entries), %.0f s.\n" % (
                   time.strftime("%Y-%m-%d %H:%M"), cpus, os.cpu_count(), min(cpus, 8), *load_before, *load_after,
                   args.reps, args.reps * 20, time.time() - started))
    saved = os.path.join(args.scratch, "results.json")
    with open(saved, "w") as f:
        json.dump({"heading": heading, "sizes": sizes, "shapes": shapes, "builds": builds,
                   "tools": [[t, m] for t, (_, m, _) in table.items()],
                   "results": [[c, s, m, t, r["wall"], r["rss"], r["out"]] for (c, s, m, t), r in results.items()]},
                  f)
    log("saved %s (--redraw %s draws it again)" % (saved, saved))
    print(heading)
    print_table(sizes, shapes, table, results)
    print()
    print_targets(results, builds)
    print()
    sort_table(sort_tools)
    if not args.issue:
        print()
        threshold_table(threshold_tool, args.scratch, args.threshold_reps)
    draw(sizes, table, results, args.picture)


if __name__ == "__main__":
    main()
