"""What one listed entry shows: size texts, attribute letters, colours, which
names are listed at all, and hostile names that must never reach the
terminal as controls."""
import os
import re

import pytest

from harness import run_pipe, run_pty, write_cfg
from listing_screen import (COLOURS, MTIME, OPEN, TOP_J, V, Item, bottom_line, cell, find_row,
                            listed, make_file, on_disk, row, screen_cells, shown, text_of)


def listing_dir(tmp_path):
    write_cfg(tmp_path)
    d = tmp_path / "d"
    d.mkdir()
    return d


GiB = 2 ** 30
SIZES = [  # size, its text: sparse files, in size order (the texts of every
           # size are the entry texts' unit tests)
    (0, "     0"), (999999, " 0.95M"), (5 * GiB, " 5.00G"), (2 * 2 ** 40, " 2.00T"),
]


@pytest.fixture
def sized(tmp_path):
    d = listing_dir(tmp_path)
    items = []
    for k, (size, _) in enumerate(SIZES, start=1):
        make_file(d / ("s%02d.dat" % k), size=size)
        items.append(Item("s%02d" % k, "dat", size=size))
    assert [i.size_text for i in items] == [text for _, text in SIZES]
    return items


def size_rows(columns):
    """Rows of the entries: 2 rows of 2 columns or 1 row of 4."""
    per = len(SIZES) // columns
    return [sum(([j + k * per, "|"] for k in range(columns)), [])[:-1] for j in range(per)]


@pytest.mark.parametrize("columns,width", [(2, 80), (4, 80), (2, 120), (4, 120)])
def test_size_texts_keep_every_row_under_its_frame(sized, tmp_path, columns, width):
    s = run_pty(["/z%d" % columns, "d"], cwd=tmp_path, cols=width)
    assert s.status == 0
    top = find_row(s, OPEN)
    junctions = [k for k, ch in enumerate(s.line(top)) if ch == TOP_J]
    for r, tokens in enumerate(size_rows(columns), start=top + 1):
        want = row(tokens, sized, columns)
        assert screen_cells(s, r, len(want)) == want, (r, s.text())
        assert s.line(r)[len(want):].strip() == ""
        assert [k for k, ch in enumerate(s.line(r)) if ch == V] == junctions
    assert s.line(top + 1 + len(size_rows(columns))).rstrip() == bottom_line(columns)


def test_size_texts_on_a_pipe(sized, tmp_path):
    status, out = run_pipe(["/z4", "d"], cwd=tmp_path)
    assert status == 0
    lines = out.decode("utf-8").split("\n")
    top = next(k for k, line in enumerate(lines) if line.startswith(OPEN))
    for k, tokens in enumerate(size_rows(4), start=top + 1):
        assert lines[k] == text_of(row(tokens, sized, 4)).rstrip()
    assert lines[top + 1 + len(size_rows(4))] == bottom_line(4)


def test_attribute_letters_and_colours(tmp_path):
    d = listing_dir(tmp_path)
    make_file(d / "plain.txt", size=10)
    make_file(d / "prog.exe", size=20)
    make_file(d / "ro.exe", size=30, mode=0o444)
    make_file(d / ".hid.txt", size=40)
    make_file(d / "page.html", size=50)
    make_file(d / "noext", size=60)
    make_file(d / "run.BAT", size=70)
    os.mkfifo(d / "fifo.p")
    # Links: to nothing, to a loop (both listed as themselves), to a file
    # and to a directory (listed as what they point to), each with L.
    os.symlink("missing-target", d / "dead.lnk")
    os.symlink("loop", d / "loop")
    os.symlink("plain.txt", d / "link.txt")
    os.mkdir(d / "sub.d")
    os.symlink("sub.d", d / "zdir")
    for name in ("dead.lnk", "loop"):
        os.utime(d / name, (MTIME, MTIME), follow_symlinks=False)
    os.mkdir(d / ".hdir.x", 0o555)
    for name in ("fifo.p", "sub.d", ".hdir.x"):
        os.utime(d / name, (MTIME, MTIME))
    hidden, directory = COLOURS["hidden"], COLOURS["directory"]
    # A link to nothing is a system entry (the hidden colour) all the same.
    items = [  # name order: the dot sorts before the letters
        Item(".hdir", "x", attr=" HR ", directory=True),
        Item(".hid", "txt", 40, attr="AH  "),
        Item("dead", "lnk", 0, attr="   L", name_colour=hidden),
        Item("fifo", "p", 0, attr="   S"),
        Item("link", "txt", 10, attr="A  L", name_colour=(15, 0)),
        Item("loop", "", 0, attr="   L", name_colour=hidden),
        Item("noext", "", 60, name_colour=COLOURS["default_file"]),
        Item("page", "htm", 50, name_colour=COLOURS["default_file"]),
        Item("plain", "txt", 10, name_colour=(15, 0)),
        Item("prog", "exe", 20, name_colour=(11, 0)),
        Item("ro", "exe", 30, attr="A R "),
        Item("run", "BAT", 70, name_colour=(14, 0)),
        Item("sub", "d", attr="    ", directory=True),
        Item("zdir", "", attr="   L", directory=True),
    ]
    assert [i.name_colour for i in items[:4]] == [directory, hidden, hidden, hidden]
    assert items[5].name_colour == hidden and items[10].name_colour == hidden
    for args in (["/n2", "d"], ["/n2", "d/*"]):
        s = run_pty(args, cwd=tmp_path)
        assert s.status == 0
        top = find_row(s, OPEN)
        rows = (len(items) + 1) // 2
        for j in range(rows):
            tokens = [j, "|", rows + j] if rows + j < len(items) else [j, "|"]
            want = row(tokens, items, 2)
            assert screen_cells(s, top + 1 + j, len(want)) == want, "%s: row %d" % (args, j)
    # The same rows as text on a pipe.
    status, out = run_pipe(["/n2", "d"], cwd=tmp_path)
    assert status == 0
    lines = out.decode("utf-8").split("\n")
    top = next(k for k, line in enumerate(lines) if line.startswith(OPEN))
    rows = (len(items) + 1) // 2
    for j in range(rows):
        tokens = [j, "|", rows + j] if rows + j < len(items) else [j, "|"]
        assert lines[top + 1 + j] == text_of(row(tokens, items, 2)).rstrip(), "pipe: row %d" % j


def test_dot_names_are_hidden_entries_listed_and_counted(tmp_path):
    d = listing_dir(tmp_path)
    make_file(d / ".bashrc", size=45, written=True)
    make_file(d / "a.txt", size=2, written=True)
    make_file(d / ".config.bak", size=3, written=True)
    os.mkdir(d / ".config")
    os.utime(d / ".config", (MTIME, MTIME))
    items = [  # name order; "." and ".." never listed
        Item(".bashrc", "", 45, attr="AH  "),
        Item(".config", "", attr=" H  ", directory=True),
        Item(".config", "bak", 3, attr="AH  "),
        Item("a", "txt", 2),
    ]
    assert items[0].name_colour == COLOURS["hidden"]
    allocated = on_disk(d / ".bashrc", d / "a.txt", d / ".config.bak")
    assert allocated > 0
    s = run_pty(["/n2", "d"], cwd=tmp_path)
    assert s.status == 0
    top = find_row(s, OPEN)
    for r, tokens in enumerate([[0, "|", 2], [1, "|", 3]], start=top + 1):
        want = row(tokens, items, 2)
        assert screen_cells(s, r, len(want)) == want
    assert s.line(top + 3).rstrip() == bottom_line(2)
    assert s.line(top + 4).rstrip() == (
        "       4 files totalling 50 bytes using {:,} bytes of disk space.".format(allocated))
    # A mask without hidden entries (55 less 2) lists and counts neither.
    write_cfg(tmp_path, search_attributes=53)
    status, out = run_pipe(["/n", "d"], cwd=tmp_path)
    assert status == 0
    assert b"bashrc" not in out and b"config" not in out
    assert b"\n       1 files totalling 2 bytes using " in out


HOSTILE = [b"new\nline", b"esc\x1bcx", b"bel\x07l", b"bad\xff\xfe", b"tab\there",
           b"N" * 255, b"L" * 251 + b".txt", "caf\u00e9.txt".encode(), b"csi\x1b[2J"]


def hostile_items():
    items = []
    for raw in HOSTILE:
        text = shown(raw)
        name, dot, ext = text.rpartition(".")
        if not dot:
            name, ext = text, ""
        items.append(Item(name, ext[:3], name_colour=(15, 0) if ext.upper() == "TXT"
                          else COLOURS["default_file"]))
    return items


def without_own_sequences(raw):
    """The terminal output less the control sequences a console sends."""
    return re.sub(rb"\x1b\[[0-9;?]*[ -/]*[@-~]", b"", bytes(raw))


def test_hostile_names_each_take_one_row_and_send_no_control(tmp_path):
    d = listing_dir(tmp_path)
    for raw in HOSTILE:
        make_file(os.path.join(os.fsencode(d), raw))
    items = hostile_items()
    assert [i.name for i in items[:5]] == ["new?line", "esc?cx", "bel?l", "bad??", "tab?here"]
    s = run_pty(["/n6", "d"], cwd=tmp_path)
    assert s.status == 0
    assert s.line(2).startswith("       \u00b7 \u00b7\u00b7\u2500\u2500[ Qubelist")
    top = find_row(s, OPEN)
    assert s.line(top + 3).startswith(bottom_line(6))  # 9 entries: two rows
    shown_cells = sorted(c for column in listed(s, 6) for c in column)
    assert shown_cells == sorted(text_of(cell(i, 6)) for i in items)
    rest = without_own_sequences(s.raw)
    assert b"\x1b" not in rest and b"\x07" not in rest and b"\t" not in rest
    assert not re.search(rb"[\x00-\x09\x0b\x0c\x0e-\x1f\x7f]", rest)
    bytes(s.raw).decode("utf-8")  # every byte sent is part of a UTF-8 character


def test_hostile_names_on_a_pipe(tmp_path):
    d = listing_dir(tmp_path)
    for raw in HOSTILE:
        make_file(os.path.join(os.fsencode(d), raw))
    status, out = run_pipe(["/n6", "d"], cwd=tmp_path)
    assert status == 0
    assert not re.search(rb"[\x00-\x09\x0b-\x1f\x7f]", out)
    text = out.decode("utf-8")
    for item in hostile_items():
        assert text_of(cell(item, 6)).rstrip() in text
