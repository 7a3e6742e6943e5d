"""Path arguments as a POSIX shell hands them over: several arguments all
listed (an existing directory in a listing of its own, the other arguments
of one directory in one shared listing), an existing entry without a dot
listed as itself, a directory that cannot be read reported on standard
error with status 1 while the other arguments are still listed, and the
disk space a listing takes as du counts it."""
import os
import re
import shutil

import pytest

import harness
from fault_util import WrappedSession, _prefixed
from harness import base_env, run_pipe, run_pty, write_cfg
from listing_screen import (COLOURS, MTIME, OPEN, Item, f32, find_row, grouped, make_file, on_disk,
                            path_in_header, row, screen_cells, summary_rows, text_of)
from users_util import NOBODY, env_of, home_of, needs_ordinary_user, reachable, run_pipe_as

BANNER_START = "       \u00b7 \u00b7\u00b7\u2500\u2500[ Qubelist"
RED = (12, 0)
INFO2 = COLOURS["info2"]
NO_SUCH = "No such file or directory"


def listings(out):
    """The listings of a run on a pipe, in their order: (path, cells, count)
    with the Path line's text, the text of each cell of two columns between
    the frame lines (column by column) and the summary's count, None after
    "No files found."."""
    lines = out.decode("utf-8").split("\n")
    found = []
    for k, line in enumerate(lines):
        if not line.startswith(BANNER_START):
            continue
        path = lines[k + 2][6:58].rstrip()
        end = k + 2  # the Path line, its path cut where it would reach "Volume:"
        assert "Volume:" in lines[end]
        if lines[end + 1] == "" and lines[end + 2] == "No files found.":
            found.append((path, [], None))
            continue
        bottom = next(j for j in range(end + 2, len(lines)) if "\u2534" in lines[j])
        rows = lines[end + 2:bottom]
        cells = [r[:39].rstrip() for r in rows] + [r[40:79].rstrip() for r in rows if r[40:79].strip()]
        count = int(re.match(r" +(\d+) files totalling", lines[bottom + 1]).group(1))
        found.append((path, cells, count))
    return found


def cells_of(items):
    return [text_of(row([k], items, 2)).rstrip() for k in range(len(items))]


def rows_of(items):
    """The tokens of each row of items in two columns, read down each."""
    rows = (len(items) + 1) // 2
    return [[j, "|", rows + j] if rows + j < len(items) else [j, "|"] for j in range(rows)]


@pytest.fixture
def folder(tmp_path):
    """Settings (pause off) and a folder of photos in both cases, two
    directories, files without a dot, links and a file in a folder of its
    own (as /etc/passwd)."""
    write_cfg(tmp_path, pause=0, auto_columns=0, columns=2)
    for name in ("a.jpg", "b.jpg", "C.JPG", "notes.txt", "Makefile"):
        make_file(tmp_path / name, size=3)
    for d, name in (("d1", "x.c"), ("d2", "y.c"), ("bin", "run"), ("etc", "passwd")):
        (tmp_path / d).mkdir()
        make_file(tmp_path / d / name, size=5)
        os.utime(tmp_path / d, (MTIME, MTIME))
    os.symlink("notes.txt", tmp_path / "to_notes")
    os.symlink("d1", tmp_path / "to_d1")
    os.symlink("loop", tmp_path / "loop")
    os.utime(tmp_path / "loop", (MTIME, MTIME), follow_symlinks=False)
    return tmp_path


# (arguments, listings: (path shown, cells as items, count))
SEVERAL = [
    # The shell's expansion of *.jpg *.JPG: one listing, every match once.
    (["a.jpg", "b.jpg", "C.JPG"],
     [("C:a.jpg b.jpg C.JPG", [Item("a", "jpg", 3), Item("b", "jpg", 3), Item("C", "JPG", 3)], 3)]),
    # Each directory on its own, in the order of the first argument; the
    # names of one directory together; a directory named again, however
    # spelled, and a name repeated count once.
    (["d2", "a.jpg", "d1", "./notes.txt", "./d2/", "d2/../d2", "to_d1", "a.jpg", "C:notes.txt"],
     [("C:d2\\*.*", [Item("y", "c", 5)], 1),
      ("C:a.jpg notes.txt", [Item("a", "jpg", 3), Item("notes", "txt", 3)], 2),
      ("C:d1\\*.*", [Item("x", "c", 5)], 1)]),
    # Entries that are not directories list themselves, dot or no dot.
    (["Makefile"], [("C:Makefile", [Item("Makefile", "", 3)], 1)]),
    (["bin/run"], [("C:bin/run", [Item("run", "", 5)], 1)]),
    (["to_notes", "loop"],
     [("C:to_notes loop", [Item("loop", "", 0, attr="   L", name_colour=COLOURS["hidden"]),
                           Item("to_notes", "", 3, attr="A  L")], 2)]),
    # A directory and names in it: two listings.
    (["d1", "d1/x.c"], [("C:d1\\*.*", [Item("x", "c", 5)], 1), ("C:d1/x.c", [Item("x", "c", 5)], 1)]),
    # Nothing found in a readable directory is no failure.
    (["*.none"], [("C:*.none", [], None)]),
]


@pytest.mark.parametrize("args,expected", SEVERAL)
def test_several_arguments_on_a_pipe(folder, args, expected):
    status, out, err = run_pipe(["/n"] + args, cwd=folder, errors=True)
    assert (status, err) == (0, b"")
    assert listings(out) == [(path, cells_of(items), count) for path, items, count in expected]


def test_an_existing_name_lists_that_entry_alone(folder):
    # Letter case aside is for patterns: Makefile names the entry
    # Makefile, not the makefile beside it; a pattern takes both.
    make_file(folder / "makefile", size=3)
    for args, names in ((["Makefile"], ["Makefile"]), (["makefile"], ["makefile"]),
                        (["Makefile", "makefile"], ["Makefile", "makefile"]), (["?akefile."], ["Makefile", "makefile"])):
        status, out = run_pipe(["/n"] + args, cwd=folder)
        assert status == 0
        [(_, cells, count)] = listings(out)
        assert count == len(names), (args, out)
        assert sorted(cell.split()[0] for cell in cells if cell.strip()) == sorted(names), (args, cells)


def test_several_arguments_in_a_terminal(folder):
    # Cell by cell: each listing's Path line in its colour, its rows, and
    # its summary, one after the other.
    args, expected = SEVERAL[1]
    s = run_pty(["/n"] + args, cwd=folder, rows=40)
    assert s.status == 0
    start = 1
    for path, items, count in expected:
        top = find_row(s, OPEN, start)
        assert s.line(top - 3).startswith(BANNER_START)
        assert s.line(top - 1).startswith("Path: " + path + " ")
        assert screen_cells(s, top - 1, 6 + len(path))[6:] == [(ch, INFO2) for ch in path]
        rows = rows_of(items)
        for k, tokens in enumerate(rows):
            want = row(tokens, items, 2)
            assert screen_cells(s, top + 1 + k, len(want)) == want
        assert s.line(top + 2 + len(rows)).startswith("     %3d files totalling" % count)
        start = top + 1
    assert s.text().count("Qubelist") == len(expected)


def test_existing_file_by_its_absolute_path(folder):
    # As /etc/passwd: the Path line shows it (its last part when it would
    # reach "Volume:").
    passwd = str(folder / "etc" / "passwd")
    item = Item("passwd", "", 5)
    status, out = run_pipe([passwd], cwd=folder)
    assert status == 0
    [(path, cells, count)] = listings(out)
    assert (path, cells, count) == (path_in_header("C:" + passwd), cells_of([item]), 1)
    s = run_pty([passwd], cwd=folder)
    assert s.status == 0
    top = find_row(s, OPEN)
    want = row([0], [item], 2)
    assert screen_cells(s, top + 1, len(want)) == want


# (arguments, listed paths, messages on standard error)
FAILING = [
    (["missing", "a.jpg"], ["C:a.jpg"], ["Cannot read C:missing\\*.*: %s." % NO_SUCH]),
    (["notes.txt/x", "d1"], ["C:d1\\*.*"], ["Cannot read C:notes.txt/x: Not a directory."]),
    (["loop/x"], [], ["Cannot read C:loop/x/*.*: Too many levels of symbolic links."]),
    (["a.jpg", "gone/a.txt", "gone/b.txt", "d1"], ["C:a.jpg", "C:d1\\*.*"],
     ["Cannot read C:gone/a.txt b.txt: %s." % NO_SUCH]),
    (["*.none", "missing.d/x.txt"], ["C:*.none"], ["Cannot read C:missing.d/x.txt: %s." % NO_SUCH]),
]


@pytest.mark.parametrize("args,paths,messages", FAILING)
def test_directories_that_cannot_be_read_on_a_pipe(folder, args, paths, messages):
    status, out, err = run_pipe(args, cwd=folder, errors=True)
    assert status == 1
    assert err.decode("utf-8").split("\n") == messages + [""]
    assert [path for path, _, _ in listings(out)] == paths


def test_directory_that_cannot_be_read_in_a_terminal(folder):
    # The message in light red on a row of its own, where the run stands;
    # the listings before and after it as ever.
    s = run_pty(["a.jpg", "missing", "d1"], cwd=folder, rows=40)
    assert s.status == 1
    message = "Cannot read C:missing\\*.*: %s." % NO_SUCH
    r = find_row(s, message)
    assert s.line(r).rstrip() == message
    assert screen_cells(s, r, len(message)) == [(ch, RED) for ch in message]
    assert "on drive C:" in s.line(r - 1)  # after the first listing's summary
    assert s.line(r + 2).startswith(BANNER_START)  # and before the next listing
    assert s.line(r + 4).startswith("Path: C:d1\\*.*")
    assert s.mode_after == s.mode_before


def test_control_bytes_in_a_path_that_cannot_be_read(folder):
    s = run_pty(["b\x07\x1bc\x1b[2J/x"], cwd=folder)
    assert s.status == 1
    message = "Cannot read C:b??c?[2J/x/*.*: %s." % NO_SUCH
    assert s.line(1).rstrip() == message
    assert b"\x07" not in s.raw and b"\x1bc" not in s.raw and b"\x1b[2J" not in s.raw
    status, out, err = run_pipe(["b\x07\x1bc\x1b[2J/x"], cwd=folder, errors=True)
    assert (status, out, err) == (1, b"", message.encode() + b"\n")


def test_a_drive_the_system_does_not_have_ends_the_run_first(folder):
    status, out, err = run_pipe(["a.jpg", "missing", "D:x", "d1"], cwd=folder, errors=True)
    assert (status, out, err) == (1, b"", b"Invalid drive, so there.\n")


def test_removed_current_directory(folder):
    # A shell removes its directory before it runs qlst in it; the settings
    # come from PATH.
    gone = folder / "gone"
    gone.mkdir()
    env = base_env(path_dirs=[str(folder), "/usr/bin", "/bin"])
    prefix = ["/bin/sh", "-c", 'rmdir "$PWD" && exec "$@"', "sh"]
    expected = "Cannot read C:.\\*.*: %s." % NO_SUCH
    for args in ([], ["*.txt"]):
        gone.mkdir(exist_ok=True)
        with _prefixed(prefix):
            status, out, err = run_pipe(args, cwd=gone, env=env, errors=True)
        shown = expected if not args else "Cannot read C:*.txt: %s." % NO_SUCH
        assert (status, out, err) == (1, b"", shown.encode() + b"\n"), args
    gone.mkdir(exist_ok=True)
    s = WrappedSession([], cwd=gone, prefix=prefix, env=env)
    try:
        assert s.wait_exit() == 1
        assert s.line(1).rstrip() == expected
        assert screen_cells(s, 1, len(expected)) == [(ch, RED) for ch in expected]
    finally:
        s.close()


def test_permission_denied_as_an_ordinary_user(tmp_path):
    # A folder nobody may not read, one nobody may read but not search
    # (its names but none of their metadata), and one nobody may list.
    prefix = needs_ordinary_user()
    work = tmp_path / "work"
    work.mkdir()
    write_cfg(work, pause=0)
    for name, mode in (("locked", 0o700), ("unsearchable", 0o744), ("open", 0o755)):
        (work / name).mkdir()
        make_file(work / name / "f.txt", size=1)
        os.chmod(work / name, mode)
    reachable(work)
    env = env_of(home_of(tmp_path / "nobody"))
    args = ["locked", "unsearchable", "open"]
    expected = ["Cannot read C:locked\\*.*: Permission denied.",
                "Cannot read C:unsearchable\\*.*: Permission denied."]
    status, out, err = run_pipe_as(prefix, args, cwd=work, env=env, uid=NOBODY, errors=True)
    assert status == 1
    assert err.decode().split("\n") == expected + [""]
    assert [path for path, _, _ in listings(out)] == ["C:open\\*.*"]
    s = WrappedSession(args, cwd=work, prefix=prefix, env=env, uid=NOBODY, fake_now=None, rows=40)
    try:
        assert s.wait_exit() == 1
        for message in expected:
            r = find_row(s, message)
            assert screen_cells(s, r, len(message)) == [(ch, RED) for ch in message]
        assert find_row(s, "Path: C:open\\*.*") > find_row(s, expected[1])
    finally:
        s.close()


def test_names_in_a_folder_that_may_be_searched_but_not_read(tmp_path):
    # As an ordinary user, a folder of mode 0711 (a home with public files):
    # the files named list, as their names need no read of the folder; the
    # folder itself and a pattern in it cannot be read.
    prefix = needs_ordinary_user()
    work = tmp_path / "work"
    (work / "home").mkdir(parents=True)
    write_cfg(work, pause=0)
    for name in ("a.txt", "b.txt"):
        make_file(work / "home" / name, size=1)
    os.chmod(work / "home", 0o711)
    reachable(work)
    env = env_of(home_of(tmp_path / "nobody"))
    status, out, err = run_pipe_as(prefix, ["home/a.txt", "home/b.txt"], cwd=work, env=env, uid=NOBODY, errors=True)
    assert (status, err) == (0, b"")
    [(path, cells, count)] = listings(out)
    assert (path, count) == ("C:home/a.txt b.txt", 2)
    status, out, err = run_pipe_as(prefix, ["home", "home/*.txt"], cwd=work, env=env, uid=NOBODY, errors=True)
    assert status == 1
    assert err.decode().split("\n") == ["Cannot read C:home\\*.*: Permission denied.",
                                        "Cannot read C:home/*.txt: Permission denied.", ""]


def test_thousands_of_names_in_one_listing(tmp_path):
    # What a shell hands over for *.log: every name once, in one listing.
    write_cfg(tmp_path, pause=0, auto_columns=0, columns=6)
    names = ["f%04d.log" % k for k in range(5000)]
    for name in names + ["other.txt"]:
        make_file(tmp_path / name)
    args = names[:2500] + ["OTHER.TXT"] + names[2500:] + names[:100] + ["*.LOG"]
    status, out, err = run_pipe(args, cwd=tmp_path, errors=True)
    assert (status, err) == (0, b"")
    text = out.decode("utf-8")
    assert text.count("Qubelist") == 1
    assert re.search(r"\n +5001 files totalling", text)
    shown = re.findall(r"f\d{4}    log", text)
    assert sorted(shown) == sorted(name.replace(".", "    ") for name in names)
    assert text.count("other    txt") == 1


def test_disk_space_as_du_counts_it(tmp_path):
    # A sparse file of 3 TB takes nothing; a written one what it holds.
    write_cfg(tmp_path, pause=0)
    d = tmp_path / "d"
    d.mkdir()
    with open(d / "sparse.img", "wb") as f:
        f.truncate(3 * 2 ** 40)
    make_file(d / "data.bin", size=10000, written=True)
    allocated = on_disk(d / "sparse.img", d / "data.bin")
    assert 10000 <= allocated < 2 ** 20
    total = grouped(f32(f32(3 * 2 ** 40) + 10000))
    rows = summary_rows("       2 files totalling %s bytes using %s bytes of disk space." % (total, grouped(allocated)))
    status, out = run_pipe(["d"], cwd=tmp_path)
    assert status == 0
    lines = out.decode("utf-8").split("\n")
    first = lines.index(rows[0])
    assert lines[first:first + len(rows)] == rows
    s = run_pty(["d"], cwd=tmp_path)
    first = find_row(s, rows[0])
    assert [s.line(first + k).rstrip() for k in range(len(rows))] == rows


@pytest.mark.skipif(shutil.which("strace") is None, reason="strace is not installed")
def test_links_are_marked_without_a_call_where_the_read_tells(tmp_path):
    # Links whose type the directory read gives: no lstat but for the ones
    # whose target is missing.
    write_cfg(tmp_path, pause=0)
    d = tmp_path / "d"
    d.mkdir()
    for k in range(20):
        make_file(d / ("f%d.txt" % k))
        os.symlink("f%d.txt" % k, d / ("l%d" % k))
    os.symlink("nowhere", d / "dangling")
    trace = tmp_path / "trace"
    # The leak checker of a sanitizer build cannot run under ptrace.
    env = base_env({"ASAN_OPTIONS": "verify_asan_link_order=0:detect_leaks=0"})
    with _prefixed(["strace", "-f", "-qq", "-e", "trace=newfstatat,fstatat64,lstat,statx", "-o", str(trace)]):
        status, out = run_pipe(["/n", "d"], cwd=tmp_path, env=env, fake_now=None)
    assert status == 0
    assert re.search(rb"\n +41 files totalling", out)
    assert out.count(b"A  L") == 20 and out.count(b"   L") == 1
    entry = re.compile(r'\(\d+, "(f\d+\.txt|l\d+|dangling|\.|\.\.)"')  # below the directory's descriptor
    calls = [line for line in trace.read_text().split("\n") if entry.search(line)]
    assert len(calls) == 20 + 20 + 2 + 2, calls  # one for each entry, the one to nothing aside
    as_itself = [c for c in calls if "NOFOLLOW" in c or "lstat(" in c]
    assert len(as_itself) == 1 and '"dangling"' in as_itself[0], as_itself


def test_pages_go_on_across_listings(tmp_path):
    # With the pause on, a later listing's header does not scroll away what
    # the page has not shown: the pause comes before it when the page has
    # no room left.
    write_cfg(tmp_path, pause=1, auto_columns=0, columns=2)
    for d, count in (("one", 30), ("two", 4)):
        (tmp_path / d).mkdir()
        for k in range(count):
            make_file(tmp_path / d / ("%s%02d.txt" % (d, k)))
    s = harness.Session(["one", "two"], cwd=tmp_path, rows=25)
    try:
        s.wait_idle()
        # 15 rows of the first listing fit its first page with its header,
        # frame lines and summary (23 rows), the next header does not.
        assert "on drive C:" in s.text() and "<MORE>" in s.text()
        assert s.line(2).startswith(BANNER_START)  # nothing scrolled away
        assert "Path: C:two" not in s.text()
        s.send("space")
        assert s.wait_exit() == 0
        assert "Path: C:two\\*.*" in s.text()
        assert "<MORE>" not in s.text()
    finally:
        s.close()
