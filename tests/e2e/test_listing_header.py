"""The header (banner, time, date, path) and the summary of a listing, the
empty listing, and a whole listing as plain text on a pipe."""
import os
import re
import shutil
import tempfile

import pytest

from harness import Session, base_env, run_pipe, run_pty, write_cfg
from listing_screen import (COLOURS, OPEN, Item, bottom_line, f32, find_row, grouped, on_disk,
                            make_file, row, screen_cells, summary_rows, text_of, top_line)

BANNER = ("       \u00b7 \u00b7\u00b7\u2500\u2500[ Qubelist for OS/2 v0.81\u00df by Mossgrave Softworks"
          " ]\u2500\u2500\u00b7\u00b7 \u00b7")
INFO1, INFO2 = COLOURS["info1"], COLOURS["info2"]


def one_file_dir(tmp_path, name="d"):
    write_cfg(tmp_path)
    d = tmp_path / name
    d.mkdir()
    make_file(d / "a.txt", size=1)
    return d


def path_row(shown):
    text = ("Path: " + shown)[:58]
    return text.ljust(58) + "Volume: "


@pytest.mark.parametrize("now, clock, date", [
    ("2026-12-20 00:15:30", "12:15:30am", " December 20, 2026"),
    ("2026-01-05 12:00:00", "12:00:00pm", "  January 5, 2026"),
    ("2027-05-31 23:59:59", "11:59:59pm", "      May 31, 2027"),
    ("2026-09-09 09:05:07", "9:05:07am", "September 9, 2026"),
])
def test_banner_time_and_date(tmp_path, now, clock, date):
    one_file_dir(tmp_path)
    s = run_pty(["d"], cwd=tmp_path, fake_now=now, frozen=True)
    assert s.status == 0
    assert s.line(1).strip() == ""
    assert s.line(2).rstrip() == BANNER
    colours = [s.colours(c, 2)[:2] for c in range(1, len(BANNER) + 1)]
    title = len("Qubelist for OS/2 v0.81\u00df by Mossgrave Softworks")
    assert colours == [(1, 0)] * 15 + [(5, 0)] * title + [(1, 0)] * 8
    assert s.line(3).rstrip() == clock.ljust(61) + date
    assert screen_cells(s, 3, len(clock)) == [(ch, INFO1) for ch in clock]
    assert screen_cells(s, 3, 61 + len(date))[61:] == [(ch, INFO1) for ch in date]


def test_path_line_forms(tmp_path):
    one_file_dir(tmp_path, "sub")
    one_file_dir(tmp_path, "caf\u00e9")
    short = tempfile.mkdtemp(prefix="q", dir="/tmp")
    try:
        make_file(os.path.join(short, "a.txt"))
        cases = [
            ("C:" + short, "C:" + short + "/*.*"),  # completed with the separator it uses
            ("C:" + short + "/", "C:" + short + "/*.*"),
            (short, "C:" + short + "/*.*"),  # an absolute path is no switch
            ("sub", "C:sub\\*.*"),
            ("C:sub", "C:sub\\*.*"),
            ("sub/*.txt", "C:sub/*.txt"),
            ("caf\u00e9", "C:caf\u00e9\\*.*"),
        ]
        for arg, shown in cases:
            s = run_pty([arg], cwd=tmp_path)
            assert s.status == 0, arg
            assert s.line(4) == path_row(shown).ljust(80), arg
            assert screen_cells(s, 4, 6) == [(ch, INFO1) for ch in "Path: "]
            assert screen_cells(s, 4, 6 + len(shown))[6:] == [(ch, INFO2) for ch in shown]
            assert screen_cells(s, 4, 66)[58:] == [(ch, INFO1) for ch in "Volume: "]
    finally:
        shutil.rmtree(short)


@pytest.mark.parametrize("length", [45, 46, 53, 250])
def test_a_path_that_would_reach_the_volume_label_shows_its_last_part(tmp_path, length):
    """"C:" and the name and "\\*.*" take length + 6 columns: up to 52 the
    path shows whole; a longer one shows "~" and its last 50 columns, a
    blank, and "Volume: " in its place at column 59."""
    write_cfg(tmp_path)
    name = "".join(chr(ord("a") + k % 26) for k in range(length))
    (tmp_path / name).mkdir()
    make_file(tmp_path / name / "a.txt")
    s = run_pty([name], cwd=tmp_path)
    assert s.status == 0
    shown = "C:" + name + "\\*.*"
    expected = shown if len(shown) <= 52 else "~" + shown[-50:]
    assert s.line(4) == ("Path: " + expected).ljust(58) + "Volume: " + " " * 14
    assert screen_cells(s, 4, 6 + len(expected))[6:] == [(ch, INFO2) for ch in expected]
    assert screen_cells(s, 4, 66)[58:] == [(ch, INFO1) for ch in "Volume: "]
    assert s.line(5).startswith(OPEN)  # the header keeps its three rows


def test_the_names_of_several_arguments_are_cut_where_they_reach_the_label(tmp_path):
    """The Path line of a listing of several names: the directory and the
    names, cut with "~" where they would reach the label, so the directory
    and the first names stay in sight."""
    write_cfg(tmp_path)
    names = ["file%02d.txt" % k for k in range(1, 31)]
    (tmp_path / "d").mkdir()
    for name in names:
        make_file(tmp_path / "d" / name)
    s = run_pty(["d/" + name for name in names], cwd=tmp_path)
    assert s.status == 0
    expected = ("C:d/" + " ".join(names))[:50] + "~"
    assert s.line(4) == "Path: " + expected + " Volume: " + " " * 14
    assert screen_cells(s, 4, 6 + len(expected))[6:] == [(ch, INFO2) for ch in expected]
    assert s.line(5).startswith(OPEN)


def test_a_deep_working_directory_keeps_the_banner_in_sight(tmp_path):
    """A working directory of 3,000 bytes: the header's path shows its last
    part on one row, so at the first <MORE> the banner is still on the
    screen above the first page."""
    write_cfg(tmp_path, columns=2, auto_columns=0)
    deep = tmp_path
    for k in range(15):
        deep = deep / ("%02d" % k + "d" * 198)
    deep.mkdir(parents=True)
    for k in range(60):
        make_file(deep / ("f%02d.txt" % k))
    env = base_env(path_dirs=[str(tmp_path), "/usr/bin", "/bin"])
    with Session(["/c"], cwd=deep, env=env) as s:
        s.wait_count(b"<MORE>", 1)
        assert s.line(2).rstrip() == BANNER, s.text()
        shown = "C:" + str(deep).replace("/", "\\") + "\\*.*"
        assert len(shown) > 3000
        assert s.line(4) == "Path: ~" + shown[-50:] + " Volume: " + " " * 14
        assert s.line(5).startswith(OPEN) and s.line(6).startswith("f00      txt")
        assert s.line(25).startswith("<MORE>")
        s.send("space")
        assert s.wait_exit() == 0


def test_control_bytes_of_the_path_argument_show_as_question_marks(tmp_path):
    write_cfg(tmp_path)
    (tmp_path / "b\x07\x1bc\x1b[2J").mkdir()
    s = run_pty(["b\x07\x1bc\x1b[2J"], cwd=tmp_path)
    assert s.status == 0
    assert s.line(2).rstrip() == BANNER  # never reset or cleared
    assert s.line(4) == path_row("C:b??c?[2J\\*.*").ljust(80)
    assert b"\x07" not in s.raw and b"\x1bc" not in s.raw and b"\x1b[2J" not in s.raw


@pytest.mark.parametrize("contents", ["empty", "hidden"])
def test_no_files_found(tmp_path, contents):
    # Hidden entries are left out by a mask without them (55 less 2).
    write_cfg(tmp_path, search_attributes=53 if contents == "hidden" else 55)
    d = tmp_path / "d"
    d.mkdir()
    if contents == "hidden":
        make_file(d / ".profile", size=100)
    s = run_pty(["d"], cwd=tmp_path)
    assert s.status == 0
    assert s.line(2).rstrip() == BANNER
    assert s.line(4) == path_row("C:d\\*.*").ljust(80)
    assert s.line(5).strip() == ""
    assert s.line(6).rstrip() == "No files found."
    assert screen_cells(s, 6, 15) == [(ch, (12, 0)) for ch in "No files found."]
    assert all(s.line(r).strip() == "" for r in range(7, 26))
    assert s.cursor() == (1, 7)


def drive_figures(path):
    st = os.statvfs(path)
    return st.f_bavail * st.f_frsize, st.f_blocks * st.f_frsize, st.f_frsize


@pytest.mark.parametrize("commas", [True, False])
def test_summary_above_single_precision(tmp_path, commas):
    write_cfg(tmp_path)
    d = tmp_path / "d"
    d.mkdir()
    sizes = [16777217, 3]  # 16,777,220 in single precision, either order
    for k, size in enumerate(sizes):
        make_file(d / ("big%d.dat" % k), size=size, written=True)
    free, total, unit = drive_figures(d)
    allocated = f32(f32(on_disk(d / "big0.dat")) + on_disk(d / "big1.dat"))
    number = grouped if commas else (lambda v: "%d" % v)
    s = run_pty(["/2"] + ([] if commas else ["/,"]) + ["d"], cwd=tmp_path)
    assert s.status == 0
    top = find_row(s, OPEN)
    first, second = top + 3, top + 4
    total_text = number(f32(f32(sizes[0]) + sizes[1]))
    assert total_text == ("16,777,220" if commas else "16777220")
    line = "       2 files totalling %s bytes using %s bytes of disk space." % (
        total_text, number(f32(allocated)))
    assert s.line(first).rstrip() == line
    parts = [("       2", INFO2), (" files totalling ", INFO1), (total_text, INFO2),
             (" bytes using ", INFO1), (number(f32(allocated)), INFO2),
             (" bytes of disk space.", INFO1)]
    assert screen_cells(s, first, len(line)) == [(ch, c) for text, c in parts for ch in text]
    # The drive line fits the screen: its leading blanks go first when it
    # would reach the last column.
    # The free space moves while other programs write: it is read back from
    # the screen and checked to be close.
    free_text = re.match(r" *([0-9,]+) ", s.line(second)).group(1)
    shown_free = int(free_text.replace(",", ""))
    assert shown_free == f32(shown_free) and abs(shown_free - free) < max(free * 0.01, 1e7)
    assert free_text == number(shown_free)
    total_text = number(f32(total))
    text = "      %s bytes available out of %s total bytes on drive C:" % (free_text, total_text)
    rows = summary_rows(text)
    assert len(rows) == 1 and len(rows[0]) < 80
    assert s.line(second).rstrip() == rows[0]
    start = len(rows[0]) - len(text.lstrip())
    parts = [(" " * start, INFO1), (free_text, INFO2), (" bytes available out of ", INFO1),
             (total_text, INFO2), (" total bytes on drive ", INFO1), ("C:", INFO2)]
    assert screen_cells(s, second, len(rows[0])) == [(ch, c) for t, c in parts for ch in t]
    assert s.cursor() == (1, second + 1)


def test_whole_listing_as_plain_text(tmp_path):
    write_cfg(tmp_path)
    d = tmp_path / "d"
    d.mkdir()
    items = []
    for k, (name, ext, size) in enumerate([("one", "txt", 1), ("two", "exe", 2048), ("three", "", 0)]):
        make_file(d / (name + ("." + ext if ext else "")), size=size, written=True)
        items.append(Item(name, ext, size))
    free, total, unit = drive_figures(d)
    allocated = on_disk(*(d / name for name in ("one.txt", "two.exe", "three")))
    assert allocated > 0
    status, out = run_pipe(["/n", "d"], cwd=tmp_path, frozen=True)
    assert status == 0
    lines = out.decode("utf-8").split("\n")
    # Name order: one, three, two; 2 columns (2, 1).
    one, two, three = items
    order = [one, three, two]
    expected = [
        "",
        BANNER,
        "2:30:00pm".ljust(61) + " December 20, 2026",
        path_row("C:d\\*.*").rstrip(),
        top_line(2),
        text_of(row([0, "|", 2], order, 2)),
        text_of(row([1, "|"], order, 2)),
        bottom_line(2),
        "       3 files totalling 2,049 bytes using {} bytes of disk space.".format(grouped(allocated)),
    ]
    assert lines[:len(expected)] == expected
    rest = lines[len(expected):]
    # The free space moves while other programs write: read back, checked close.
    free_text = re.match(r" *([0-9,]+) ", rest[0]).group(1)
    assert abs(int(free_text.replace(",", "")) - free) < max(free * 0.01, 1e7)
    drive_line = "      %s bytes available out of %s total bytes on drive C:" % (
        free_text, grouped(f32(total)))
    assert rest == summary_rows(drive_line) + [""]
