"""The colour configuration screen: its screen, moving, leaving, and the
unlimited colour steps with what the swatch shows of them."""
import pytest

from config_util import (COLOUR_LABELS, COLOUR_OFFSETS, FRAME_LEFT, FRAME_RIGHT, HALF,
                         HIGHLIGHT, PLAIN, VALUE, VERSION, assert_menu_drawn, cfg_path,
                         finish, go_down, press, read_bytes, span, span_colours, start)
from harness import DEFAULTS, make_cfg, write_cfg

COLOUR_FIELDS = ["border_colour", "info1_colour", "info2_colour", "default_file_colour",
                 "size_colour", "date_colour", "time_colour", "attribute_colour",
                 "directory_colour", "hidden_colour"]
DEFAULT_PAIRS = [DEFAULTS[field] for field in COLOUR_FIELDS]


def open_colour_screen(s):
    go_down(s, 9)
    press(s, "enter")
    s.wait_for("Colour Configuration ]")


def highlighted(s):
    return [i for i in range(11) if s.colours(2, 6 + i) == HIGHLIGHT]


def test_colour_screen_cell_by_cell(tmp_path):
    write_cfg(tmp_path)
    with start(tmp_path) as s:
        open_colour_screen(s)
        title = " " * 11 + FRAME_LEFT + "Qubelist v" + VERSION + " Colour Configuration" + FRAME_RIGHT
        assert s.line(1).rstrip() == title
        assert span_colours(s, 12, 19, 1) == {(1, 0, False)}
        assert span_colours(s, 20, 55, 1) == {(5, 0, False)}
        assert span_colours(s, 56, 63, 1) == {(1, 0, False)}
        hint = "  PGUP/PGDN for Background Colour, LEFT/RIGHT for Foreground Colour"
        assert s.line(3).rstrip() == hint
        assert span_colours(s, 3, len(hint), 3) == {(7, 0, False)}
        for row in (2, 4, 5) + tuple(range(17, 26)):
            assert s.line(row).strip() == "", row
        for item, label in enumerate(COLOUR_LABELS):
            row = 6 + item
            assert s.line(row)[0] == " "
            assert span(s, 2, 27, row) == ("  " + label).ljust(26)
            assert span_colours(s, 2, 27, row) == {HIGHLIGHT if item == 0 else PLAIN}
            if item < 10:
                assert span(s, 28, 35, row) == " - " + HALF * 5
                assert span_colours(s, 28, 30, row) == {VALUE}
                fg, bg = DEFAULT_PAIRS[item]
                assert span_colours(s, 31, 35, row) == {(fg, bg, False)}, item
                assert s.line(row)[35:].strip() == ""
            else:
                assert s.line(row)[27:].strip() == ""
        assert finish(s, ["esc", "down", "down", "down", "enter"]) == 0


def test_moving_and_keys_that_do_nothing(tmp_path):
    write_cfg(tmp_path)
    with start(tmp_path) as s:
        open_colour_screen(s)
        press(s, "up")
        assert highlighted(s) == [10]
        before = s.text()
        press(s, ["right", "left", "pgup", "pgdn", "x"])
        assert s.text() == before and highlighted(s) == [10]
        press(s, "down")
        assert highlighted(s) == [0]
        press(s, ["down", "down", "down", "enter", "space"])
        assert highlighted(s) == [3] and "Colour Configuration ]" in s.line(1)
        assert finish(s, ["esc", "down", "down", "down", "enter"]) == 0
    assert read_bytes(cfg_path(tmp_path)) == make_cfg()


@pytest.mark.parametrize("keys", [["esc"], ["q"], ["Q"], ["down", "down", "esc"],
                                  ["up", "enter"], ["up", "space"]],
                         ids=["esc", "q", "Q", "esc-item-2", "enter-return", "space-return"])
def test_leaving_redraws_the_menu(tmp_path, keys):
    write_cfg(tmp_path)
    with start(tmp_path) as s:
        open_colour_screen(s)
        press(s, keys)
        s.wait_for("Exit without saving")
        assert_menu_drawn(s, 9)
        assert finish(s, ["down", "down", "down", "enter"]) == 0


@pytest.mark.parametrize("loaded, keys, stored, shown", [
    ((0, 0), ["left"], (-1, 0), (15, 0, True)),
    ((0, 0), ["right"] * 16, (16, 0), (0, 0, False)),
    ((3, 7), ["pgup"], (3, 8), (3, 0, False)),
    ((3, 0), ["pgdn"], (3, -1), (3, 7, False)),
    ((200, 0), [], (200, 0), (8, 0, True)),      # read back as -56: same low bits
    ((4, 4), [], (4, 4), (4, 4, False)),
    ((15, 0), ["right", "left", "left"], (14, 0), (14, 0, False)),
])
def test_colour_steps_and_swatch(tmp_path, loaded, keys, stored, shown):
    write_cfg(tmp_path, border_colour=loaded)
    with start(tmp_path) as s:
        open_colour_screen(s)
        press(s, keys)
        assert span_colours(s, 31, 35, 6) == {shown}
        assert span(s, 28, 35, 6) == " - " + HALF * 5
        assert highlighted(s) == [0]
        assert finish(s, ["esc", "esc"]) == 0
    data = read_bytes(cfg_path(tmp_path))
    assert data == make_cfg(border_colour=stored)


def test_each_item_steps_its_own_pair(tmp_path):
    write_cfg(tmp_path)
    with start(tmp_path) as s:
        open_colour_screen(s)
        for item in range(10):
            press(s, ["right"] * (item + 1) + ["pgup"] * (9 - item) + ["down"])
        for item in range(10):
            fg, bg = DEFAULT_PAIRS[item]
            want = ((fg + item + 1) & 15, (bg + 9 - item) & 7, False)
            assert span_colours(s, 31, 35, 6 + item) == {want}, item
        assert finish(s, ["esc", "esc"]) == 0
    data = read_bytes(cfg_path(tmp_path))
    for item, offset in enumerate(COLOUR_OFFSETS):
        fg, bg = DEFAULT_PAIRS[item]
        assert data[offset] == fg + item + 1 + 97, COLOUR_FIELDS[item]
        assert data[offset + 1] == bg + 9 - item + 97, COLOUR_FIELDS[item]
    expected = make_cfg(**{f: (p[0] + i + 1, p[1] + 9 - i)
                           for i, (f, p) in enumerate(zip(COLOUR_FIELDS, DEFAULT_PAIRS))})
    assert data == expected
