"""Listings on the screens and disks of today: rows that keep their width
whatever the names and sizes, summaries that fit the screen on large drives,
and paging on terminals narrower than the rows laid out."""
import re

import pytest

from harness import QLST_FAKE_DISK, Session, base_env, run_pipe, run_pty, write_cfg
from listing_screen import (BOTTOM_J, COLOURS, OPEN, TOP_J, V, Item, bottom_line, f32, grouped,
                            make_file, name_field, on_disk, row, screen_cells, summary_rows, text_of,
                            top_line)

INFO1, INFO2 = COLOURS["info1"], COLOURS["info2"]
BIG = 1_500_000_000  # 1.40G


def test_name_field_model():
    """The name field as the port's rules give it, spelt out."""
    assert name_field("Documents", "") == "Documents   "
    assert name_field("node_modules", "") == "node_modules"
    assert name_field("node_modules2", "") == "node_module~"
    assert name_field("ABCDEFGH", "txt") == "ABCDEFGH txt"
    assert name_field("ABCDEFGHI", "txt") == "ABCDEFG~ txt"


@pytest.fixture
def long_names(tmp_path):
    """Names of 8, 9, 12 and 13 characters without and with an extension,
    and a sparse file of 1.5 GB; in name order as listed."""
    write_cfg(tmp_path)
    d = tmp_path / "d"
    d.mkdir()
    items = []
    for first, ext in (("p", ""), ("q", "txt")):
        for length in (8, 9, 12, 13):
            name = first + "x" * (length - 1)
            make_file(d / (name + ("." + ext if ext else "")), size=length)
            items.append(Item(name, ext, length))
    make_file(d / "zz.iso", size=BIG)
    items.append(Item("zz", "iso", BIG))
    return items


# Entries in 2, 3, 4 and 6 columns, taken column by column: the rows.
ROWS = {
    2: [[0, "|", 5], [1, "|", 6], [2, "|", 7], [3, "|", 8], [4, "|"]],
    3: [[0, "|", 3, "|", 6], [1, "|", 4, "|", 7], [2, "|", 5, "|", 8]],
    4: [[0, "|", 3, "|", 5, "|", 7], [1, "|", 4, "|", 6, "|", 8], [2, "|", "f", "f"]],
    6: [[0, "|", 2, "|", 4, "|", 6, "|", 7, "|", 8], [1, "|", 3, "|", 5, "|", "f", "f"]],
}


@pytest.mark.parametrize("columns", [2, 3, 4, 6])
def test_rows_keep_their_width(long_names, tmp_path, columns):
    items = long_names
    s = run_pty(["/n", "/%d" % columns, "d"], cwd=tmp_path, rows=40)
    assert s.status == 0
    top = next(r for r in range(1, 41) if s.line(r).startswith(OPEN))
    assert s.line(top).rstrip() == top_line(columns)
    junctions = [k for k, ch in enumerate(top_line(columns)) if ch == TOP_J]
    r = top + 1
    for tokens in ROWS[columns]:
        text = text_of(row(tokens, items, columns))
        assert s.line(r).rstrip() == text.rstrip(), (r, s.text())
        assert [k for k, ch in enumerate(text) if ch == V] == junctions[:text.count(V)]
        r += 1
    assert s.line(r).rstrip() == bottom_line(columns), s.text()
    assert BOTTOM_J in s.line(r)


def test_size_text_of_a_big_file_keeps_its_blank(long_names, tmp_path):
    s = run_pty(["/n", "/3", "d"], cwd=tmp_path)
    line = next(s.line(r) for r in range(1, 26) if "zz" in s.line(r))
    assert line.rstrip().endswith(V + "zz       iso  1.40G A")


DISK = 4096
BIG_DRIVE = (120_000_000, 244_000_000)                # about 490 GB free of 1 TB
HUGE_DRIVE = (244_000_000_000, 244_140_625_000)       # about a thousand TB


def summary_lines(count, total, allocated, free, size):
    first = "     %3d files totalling %s bytes using %s bytes of disk space." % (
        count, grouped(f32(total)), grouped(f32(allocated)))
    second = "      %s bytes available out of %s total bytes on drive C:" % (
        grouped(f32(free)), grouped(f32(size)))
    return first, second


@pytest.mark.parametrize("drive,large_files", [
    (BIG_DRIVE, False), (BIG_DRIVE, True), (HUGE_DRIVE, True),
])
def test_summary_fits_the_screen(tmp_path, drive, large_files):
    write_cfg(tmp_path)
    d = tmp_path / "d"
    d.mkdir()
    sizes = [400_000_000_000] * 3 if large_files else [10, 20]
    for k, size in enumerate(sizes):
        make_file(d / ("f%d.dat" % k), size=size)
    free, size = (units * DISK for units in drive)
    env_extra = {"QLST_FAKE_DISK": "%d %d %d" % (drive[0], drive[1], DISK)}
    s = run_pty(["/2", "d"], cwd=tmp_path, env=base_env(env_extra), program=QLST_FAKE_DISK)
    assert s.status == 0
    allocated = on_disk(*(d / ("f%d.dat" % k) for k in range(len(sizes))))
    total = 0.0
    for n in sizes:
        total = f32(total + n)
    first, second = summary_lines(len(sizes), total, allocated, free, size)
    expected = summary_rows(first) + summary_rows(second)
    bottom = next(r for r in range(1, 26) if BOTTOM_J in s.line(r))
    shown = [s.line(r).rstrip() for r in range(bottom + 1, bottom + 1 + len(expected))]
    assert shown == expected
    assert s.line(bottom + 1 + len(expected)).strip() == ""
    assert all(len(line) < 80 for line in shown)
    assert s.cursor() == (1, bottom + 1 + len(expected))
    # Every number and the drive letter in information colour 2, every
    # word between them in information colour 1.
    for k, line in enumerate(shown):
        for m in re.finditer(r"\S+", line):
            word = m.group()
            colour = INFO2 if re.fullmatch(r"[0-9,]+|C:", word) else INFO1
            cells = screen_cells(s, bottom + 1 + k, m.end())[m.start():]
            assert cells == [(ch, colour) for ch in word], (word, cells)
    if drive == BIG_DRIVE:
        # The drive line of a disk of hundreds of gigabytes stays on one row.
        assert summary_rows(second) == [second.lstrip()]


@pytest.mark.parametrize("units", [2 ** 55, 2 ** 55 + 3, 2 ** 64 - 1])
def test_drive_of_more_than_2_to_the_64_bytes(tmp_path, units):
    # Units of 512 bytes: 2^55 of them are 2^64 bytes, which wrapped to 0
    # (an invalid drive), and 2^55 + 3 to 1,536. The figures are shown
    # whole, rounded through single precision as every figure is.
    write_cfg(tmp_path)
    (tmp_path / "a.txt").write_bytes(b"")
    available = units // 2
    env = base_env({"QLST_FAKE_DISK": "%d %d 512" % (available, units)})
    status, out = run_pipe(["/2"], cwd=tmp_path, env=env, program=QLST_FAKE_DISK)
    assert status == 0
    _, second = summary_lines(1, 0, 0, available * 512, units * 512)
    lines = out.decode().splitlines()
    rows = summary_rows(second)
    assert lines[-len(rows):] == rows


def test_summary_rows_model():
    assert summary_rows("  " + "x" * 77) == ["  " + "x" * 77]
    assert summary_rows("  " + "x" * 78) == ["x" * 78]
    assert summary_rows("      " + "y " * 40 + "end") == [("y " * 40).rstrip(), "end"]


def test_pauses_before_anything_scrolls_off_a_narrow_screen(tmp_path):
    """Rows of 79 characters (--width=80) on 60 columns: each is cut at the
    terminal's edge and takes one screen row, as the header's. At every
    pause all rows since the last one are still on the screen, the prompt
    on its last row."""
    write_cfg(tmp_path)
    d = tmp_path / "d"
    d.mkdir()
    names = ["f%03d" % k for k in range(120)]  # 60 rows of two
    for name in names:
        make_file(d / (name + ".txt"), size=1)
    with Session(["/c", "/2", "/n", "--width=80", "d"], cwd=tmp_path, cols=60, rows=25) as s:
        page_start, pauses = 0, 0
        # Each next pause, until the listing and the program end.
        while s.wait_count(b"<MORE>", pauses + 1, or_exit=True):
            assert s.line(25).startswith("<MORE>"), s.text()
            screen = s.text()
            visible = [k for k in range(60) if names[k] in screen]
            assert visible and visible[0] <= page_start, (page_start, screen)
            assert visible == list(range(visible[0], visible[-1] + 1)), screen
            if pauses == 0:
                assert s.line(2).startswith("       " + OPEN), screen  # the header is still there
            page_start = visible[-1] + 1
            pauses += 1
            s.send("space", wait=False)
        assert s.wait_exit() == 0
        assert pauses >= 3 and page_start < 60
        assert all(len(s.line(r).rstrip()) < 60 for r in range(1, 26))
