"""The listing laid out for the width W of its output: the terminal's
columns, COLUMNS into a pipe, or --width. Each layout shows as many
columns as fit, widened only as far as the names need, under a frame and a
header that follow it; nothing wraps. Checked cell by cell against the
width rules of listing_screen.Shape."""
import pytest

from harness import Session, base_env, run_pipe, run_pty, write_cfg
from listing_screen import (BOTTOM_J, COLOURS, OPEN, V, Item, Shape, header_places, make_file,
                            row, row_tokens, text_columns, top_line)
from test_names import columns_of

INVALID_SWITCH = (1, b"", b"Invalid switch, so there.\n")
BANNER_TEXT = ("\u00b7 \u00b7\u00b7\u2500\u2500[ Qubelist for OS/2 v0.81\u00df by Mossgrave Softworks"
               " ]\u2500\u2500\u00b7\u00b7 \u00b7")

# Names of every kind of width, in name order: wide characters, 8.3 names,
# long name parts, long extensions, names without an extension.
NAMES = [
    ("\u65e5\u672c\u8a9e\u306e\u30d5\u30a1\u30a4\u30eb", "txt"),
    ("a", "txt"),
    ("bb", "c"),
    ("data", "json"),
    ("image", "jpeg"),
    ("node_modules", ""),
    ("python3", "11-config"),
    ("README", "md"),
    ("Track 01 - Intro", "mp3"),
    ("Track 02 - Something longer", "mp3"),
    ("x86_64-linux-gnu-gcc", ""),
]


def folder(tmp_path, names=NAMES):
    write_cfg(tmp_path, pause=0)
    d = tmp_path / "d"
    d.mkdir()
    items = []
    for name, ext in names:
        make_file(d / (name + ("." + ext if ext else "")), size=len(name))
        items.append(Item(name, ext, len(name)))
    return items


def cells_of(s, r, count):
    """The first count cells of screen row r: (character, colours)."""
    return [(s.cell(c, r).data, s.colours(c, r)[:2]) for c in range(1, count + 1)]


def blank_from(s, r, column):
    """Whether screen row r holds nothing from column on."""
    return all(s.cell(c, r).data == " " for c in range(column, s.cols + 1))


def expected_cells(cells):
    """A row of (character, colours) as pyte holds it: a wide character in
    one cell and an empty one after it."""
    out = []
    for ch, colour in cells:
        out += [(part, colour) for part in columns_of(ch)]
    return out


def check_listing(s, items, layout, width, screen=None):
    """The header, the frame lines and every row of the listing, cell by
    cell, on a screen of screen columns (W when not given)."""
    screen = screen or width
    shown = min(width, screen) - 1  # the columns that may be drawn
    shape = Shape(layout, width, items)
    lead, date, volume = header_places(shape.frame)
    assert s.line(2).rstrip() == (" " * lead + BANNER_TEXT)[:shown].rstrip(), s.text()
    date_text = " December 20, 2026"
    end = min(date - 1 + len(date_text), shown)
    assert s.line(3)[date - 1:end] == date_text[:max(end - date + 1, 0)], s.text()
    assert s.line(4)[:shown] == ("Path: C:d\\*.*".ljust(volume - 1) + "Volume: ")[:shown].ljust(shown)
    assert s.line(5)[:shown] == shape.frame_line(True)[:shown].ljust(shown)
    r = 6
    for tokens in row_tokens(len(items), shape):
        want = expected_cells(row(tokens, items, layout, shape=shape))[:shown]
        assert cells_of(s, r, len(want)) == want, (r, s.text())
        assert blank_from(s, r, len(want) + 1), (r, s.text())
        separators = [c for c in range(1, s.cols + 1) if s.cell(c, r).data == V]
        assert separators == [c for c in shape.junctions if c <= shown][:len(separators)], (r, s.text())
        r += 1
    assert s.line(r)[:shown] == shape.frame_line(False)[:shown].ljust(shown), s.text()
    assert all(s.colours(c, r)[:2] == COLOURS["border"] for c in range(1, min(shape.frame, shown) + 1))
    return shape, r


@pytest.mark.parametrize("width", [40, 60, 80, 120, 250])
@pytest.mark.parametrize("layout", [2, 3, 4, 6])
def test_every_layout_at_every_width(tmp_path, layout, width):
    items = folder(tmp_path)
    s = run_pty(["/n", "/%d" % layout, "d"], cwd=tmp_path, cols=width, rows=40)
    assert s.status == 0
    shape, bottom = check_listing(s, items, layout, width)
    assert shape.frame <= width - 1
    # Nothing reaches the last column, the summary included.
    assert all(blank_from(s, r, width) for r in range(1, 41))
    assert "files totalling" in s.line(bottom + 1)


def test_the_classic_screen_at_80_columns(tmp_path):
    """At 80 columns every layout is the classic one: the frame lines of
    79 characters spelt out, the cells of 8.3 and cut names."""
    for layout in (2, 3, 4, 6):
        shape = Shape(layout, 80, [Item(name, ext) for name, ext in NAMES])
        assert (shape.count, shape.name, shape.ext) == (layout, 8, 3)
        assert shape.frame_line(True) == top_line(layout)
        assert header_places(shape.frame) == (7, 62, 59)
    assert Shape(6, 60).count == 4 and Shape(4, 60).count == 3
    assert Shape(3, 60).count == 2 and Shape(2, 60).count == 1


def test_short_names_look_the_same_at_80_and_250(tmp_path):
    items = folder(tmp_path, [("a", "txt"), ("bb", "c"), ("notes", "md"), ("src", "")])
    for width in (80, 250):
        s = run_pty(["/n", "/6", "d"], cwd=tmp_path, cols=width, rows=30)
        assert s.status == 0
        shape, _ = check_listing(s, items, 6, width)
        assert shape.frame == 79 and s.line(5).rstrip() == top_line(6)


@pytest.mark.parametrize("width", [40, 120])
def test_narrow_and_wide_into_a_pipe(tmp_path, width):
    items = folder(tmp_path)
    for env, args in (({"COLUMNS": str(width)}, []), ({}, ["--width=%d" % width])):
        status, out = run_pipe(["/n", "/4"] + args + ["d"], cwd=tmp_path, env=base_env(env))
        assert status == 0
        lines = out.decode("utf-8").split("\n")
        shape = Shape(4, width, items)
        top = frame_lines(out)[0]
        assert lines[top] == shape.frame_line(True)
        for k, tokens in enumerate(row_tokens(len(items), shape), start=top + 1):
            text = "".join(ch for ch, _ in row(tokens, items, 4, shape=shape))
            assert lines[k] == text.rstrip()
        assert all(text_columns(line) < width for line in lines)


def frame_lines(out):
    """The indexes of the frame lines of a listing on a pipe (the banner
    starts as they do)."""
    lines = out.decode("utf-8").split("\n")
    return [k for k, line in enumerate(lines) if line.startswith(OPEN) and "[" not in line]


def frame_of(out):
    return text_columns(out.decode("utf-8").split("\n")[frame_lines(out)[0]])


# A folder whose frame tells the width laid out: a long name part widens
# the two-column cells as far as any width up to 1000 allows.
WIDE = [("x" * 240, "txt"), ("y", "txt")]


@pytest.mark.parametrize("columns_variable, args, width", [
    (None, [], 80),
    ("120", [], 120),
    ("40", [], 40),
    ("1000", [], 1000),
    ("39", [], 80),
    ("1001", [], 80),
    ("", [], 80),
    ("-60", [], 80),
    ("+60", [], 80),
    ("12abc", [], 80),
    (" 60", [], 80),
    ("0x50", [], 80),
    ("99999999999999999999", [], 80),
    ("120", ["--width=60"], 60),
    (None, ["--width=60", "--width=100"], 100),
    (None, ["--width=0040"], 40),
    (None, ["--width=1000"], 1000),
])
def test_the_width_of_a_pipe(tmp_path, columns_variable, args, width):
    items = folder(tmp_path, WIDE)
    status, out = run_pipe(["/2"] + args + ["d"], cwd=tmp_path, env=base_env({"COLUMNS": columns_variable}))
    assert status == 0
    assert frame_of(out) == Shape(2, width, items).frame
    assert max(text_columns(line) for line in out.decode("utf-8").split("\n")) < width


@pytest.mark.parametrize("value", ["", "0", "39", "1001", "-80", "+80", "12abc", "abc", " 60", "60 ",
                                   "99999999999999999999", "6e1"])
def test_every_other_width_is_an_invalid_switch(tmp_path, value):
    folder(tmp_path)
    assert run_pipe(["--width=" + value, "d"], cwd=tmp_path, errors=True) == INVALID_SWITCH
    assert run_pipe(["--width=80", "--width=" + value, "d"], cwd=tmp_path, errors=True) == INVALID_SWITCH
    for other in (["--width"], ["--width", "80"], ["--widths=80"], ["--WIDTH=80"]):
        assert run_pipe(other + ["d"], cwd=tmp_path, errors=True) == INVALID_SWITCH, other


def test_width_on_a_terminal_and_columns_ignored_there(tmp_path):
    items = folder(tmp_path)
    s = run_pty(["/n", "/6", "--width=60", "d"], cwd=tmp_path, cols=120, rows=30,
                env=base_env({"COLUMNS": "200"}))
    assert s.status == 0
    check_listing(s, items, 6, 60, screen=120)
    s = run_pty(["/n", "/6", "d"], cwd=tmp_path, cols=120, rows=30, env=base_env({"COLUMNS": "200"}))
    check_listing(s, items, 6, 120)
    # A dumb terminal gets plain text, laid out for its columns all the same.
    s = run_pty(["/n", "/6", "d"], cwd=tmp_path, cols=60, rows=30, env=base_env({"TERM": "dumb"}))
    assert s.status == 0
    assert s.line(5).rstrip() == Shape(6, 60, items).frame_line(True)


@pytest.mark.parametrize("cols, args, width", [
    (30, [], 40),               # a terminal narrower than 40 counts as 40
    (80, ["--width=120"], 120),  # a width wider than the terminal
])
def test_rows_wider_than_the_terminal_are_cut_at_its_edge(tmp_path, cols, args, width):
    """Nothing of the header or the columns wraps: each row is cut at the
    terminal's edge and takes one screen row; the summary fits the screen."""
    items = folder(tmp_path)
    s = run_pty(["/n", "/2"] + args + ["d"], cwd=tmp_path, cols=cols, rows=40)
    assert s.status == 0
    _, bottom = check_listing(s, items, 2, width, screen=cols)
    assert bottom == 6 + len(row_tokens(len(items), Shape(2, width, items)))
    assert all(blank_from(s, r, cols) for r in range(1, 41))
    assert "files totalling" in s.line(bottom + 1)


def test_a_terminal_that_reports_no_columns_is_80_wide(tmp_path):
    items = folder(tmp_path)
    s = run_pty(["/n", "/4", "d"], cwd=tmp_path, cols=80, rows=40, reported=(0, 40))
    assert s.status == 0
    check_listing(s, items, 4, 80)


def test_a_resize_during_the_listing_changes_nothing(tmp_path):
    """The width taken at the start stays: after the window grows to 120
    columns at the first <MORE>, the rest of the listing keeps the columns
    of 80."""
    write_cfg(tmp_path)
    d = tmp_path / "d"
    d.mkdir()
    items = []
    for k in range(80):
        make_file(d / ("f%02d.txt" % k))
        items.append(Item("f%02d" % k, "txt"))
    with Session(["/c", "/n", "/4", "d"], cwd=tmp_path, cols=80, rows=25) as s:
        s.wait_count(b"<MORE>", 1)
        s.resize(120, 25)
        s.send("space")
        assert s.wait_exit() == 0
        shape = Shape(4, 80, items)
        bottom = next(r for r in range(1, 26) if BOTTOM_J in s.line(r))
        assert s.line(bottom).rstrip() == shape.frame_line(False)
        last = row_tokens(80, shape)[-1]
        want = expected_cells(row(last, items, 4, shape=shape))
        assert cells_of(s, bottom - 1, len(want)) == want, s.text()
        assert blank_from(s, bottom - 1, len(want) + 1)


def test_names_wider_than_any_cell(tmp_path):
    """255 bytes of wide characters, an extension of 200 characters and a
    name part of 200: cut at whole characters where the row has no room,
    the separators in place, at the widest width."""
    names = [("\u65e5" * 85, ""), ("a", "x" * 200), ("b" * 200, "txt"), ("c\u65e5" * 40, "\u65e5" * 20)]
    items = folder(tmp_path, names)
    for width, layout in ((1000, 2), (250, 6), (40, 2)):
        s = run_pty(["/n", "/%d" % layout, "d"], cwd=tmp_path, cols=width, rows=30)
        assert s.status == 0
        check_listing(s, items, layout, width)


@pytest.mark.parametrize("width", range(80, 104))
def test_wide_characters_at_every_cut_point_of_a_widened_field(tmp_path, width):
    """Widths of 80 to 103 widen the two-column cells by 0 to 11 columns:
    the extension part to 4 and 5, then the name part from 8 to 17, so
    their ends fall at every column of names of wide characters, led by
    nothing or by one narrow character. A wide character never straddles
    a field's end, and the separators stay under the junctions."""
    # In name order: the characters beyond code page 437 by code point, before ASCII.
    names = [("\u65e5" * 20, "\u672c\u672c"), ("\u8a9e" * 30, ""), ("a" + "\u65e5" * 20, "a\u672c\u672c")]
    items = folder(tmp_path, names)
    s = run_pty(["/n", "/2", "d"], cwd=tmp_path, cols=width, rows=20)
    assert s.status == 0
    check_listing(s, items, 2, width)
