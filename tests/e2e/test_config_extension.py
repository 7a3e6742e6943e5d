"""The extension configuration screen: its screen, the editing rules of the
extension texts, the colour steps, and what reaches the settings file."""
import pytest

from config_util import (FRAME_LEFT, FRAME_RIGHT, HALF, HIGHLIGHT, PLAIN, VALUE, VERSION,
                         assert_menu_drawn, cfg_path, finish, go_down, press, read_bytes,
                         span, span_colours, start)
from harness import DEFAULT_EXT_FG, DEFAULT_EXT_NAMES, make_cfg, write_cfg

ARROW = "\u2190"  # code page 437 27 as the terminal shows it


def open_extension_screen(s):
    go_down(s, 10)
    press(s, "enter")
    s.wait_for("Extension Configuration ]")


def highlighted(s):
    return [i for i in range(11) if s.colours(4, 5 + i) == HIGHLIGHT]


def leave_and_save(s):
    return finish(s, ["esc", "esc"])


def test_extension_screen_cell_by_cell(tmp_path):
    names = ["ab1"] + DEFAULT_EXT_NAMES[1:]
    write_cfg(tmp_path, ext_names=names)
    with start(tmp_path) as s:
        open_extension_screen(s)
        title = " " * 10 + FRAME_LEFT + "Qubelist v" + VERSION + " Extension Configuration" + FRAME_RIGHT
        assert s.line(1).rstrip() == title
        assert span_colours(s, 11, 18, 1) == {(1, 0, False)}
        assert span_colours(s, 19, 57, 1) == {(5, 0, False)}
        assert span_colours(s, 58, 65, 1) == {(1, 0, False)}
        hints = ["    Hit enter to edit extension, LEFT/RIGHT to change foreground",
                 "         colour, and PGUP/PGDN to change background colour."]
        for row, hint in ((2, hints[0]), (3, hints[1])):
            assert s.line(row).rstrip() == hint
            assert span_colours(s, 5, len(hint), row) == {(7, 0, False)}
        for row in (4,) + tuple(range(16, 26)):
            assert s.line(row).strip() == "", row
        for item in range(10):
            row = 5 + item
            assert s.line(row)[:3] == "   "
            assert span(s, 4, 11, row) == " EXT %2d " % (item + 1)
            assert span_colours(s, 4, 11, row) == {HIGHLIGHT if item == 0 else PLAIN}
            assert span(s, 12, 23, row) == " - " + names[item] + " " + HALF * 5
            assert span_colours(s, 12, 18, row) == {VALUE}
            assert span_colours(s, 19, 23, row) == {(DEFAULT_EXT_FG[item], 0, False)}
            assert s.line(row)[23:].strip() == ""
        assert span(s, 4, 24, 15) == " Return to Main Menu "
        assert span_colours(s, 4, 24, 15) == {PLAIN}
        assert s.line(15)[24:].strip() == ""
        assert finish(s, ["esc", "down", "down", "enter"]) == 0


# How a text typed is stored is the screen's unit tests.
@pytest.mark.parametrize("item, keys, echoed, stored", [
    (9, ["enter", "e", "x", "e", "c"], "exe", "EXE"),       # a fourth is dropped
    (1, ["enter", "a", "esc", "b"], "a" + ARROW + "b", "A\x1bB"),  # Esc is a character
    (2, ["enter", "a", "b", "backspace", "left", "z", "9"], "z9", "Z9 "),
    (4, ["space", "x"], "x", "X  "),                          # Space edits like Enter
])
def test_editing_rules(tmp_path, item, keys, echoed, stored):
    write_cfg(tmp_path)
    row = 5 + item
    with start(tmp_path) as s:
        open_extension_screen(s)
        go_down(s, item)
        press(s, keys)
        assert span(s, 15, 14 + len(echoed), row) == echoed
        assert span_colours(s, 15, 17, row) == {HIGHLIGHT}
        assert span(s, 4, 14, row) == " EXT %2d  - " % (item + 1)
        assert span(s, 18, 23, row) == " " + HALF * 5
        press(s, "enter")
        shown = stored.replace("\x1b", ARROW)
        assert span(s, 12, 23, row) == " - " + shown + " " + HALF * 5
        assert span_colours(s, 12, 18, row) == {VALUE}
        assert highlighted(s) == [item]
        assert "Extension Configuration ]" in s.line(1)
        assert leave_and_save(s) == 0
    names = list(DEFAULT_EXT_NAMES)
    names[item] = stored
    assert read_bytes(cfg_path(tmp_path)) == make_cfg(ext_names=names)


def test_colour_steps_and_the_return_item(tmp_path):
    colours = [(0, 0)] + [(fg, 0) for fg in DEFAULT_EXT_FG[1:]]
    write_cfg(tmp_path, ext_colours=colours)
    with start(tmp_path) as s:
        open_extension_screen(s)
        press(s, "left")
        assert span_colours(s, 19, 23, 5) == {(15, 0, True)}
        press(s, ["down", "pgup", "pgup", "right"])
        assert span_colours(s, 19, 23, 6) == {(13, 2, False)}
        press(s, ["up", "up"])
        assert highlighted(s) == [10]
        before = s.text()
        press(s, ["right", "left", "pgup", "pgdn", "x"])
        assert s.text() == before and highlighted(s) == [10]
        press(s, "down")
        assert highlighted(s) == [0]
        press(s, ["up", "enter"])
        s.wait_for("Exit without saving")
        assert_menu_drawn(s, 10)
        assert finish(s) == 0
    colours[0] = (-1, 0)
    colours[1] = (13, 2)
    assert read_bytes(cfg_path(tmp_path)) == make_cfg(ext_colours=colours)


@pytest.mark.parametrize("keys", [["esc"], ["q"], ["Q"], ["down", "esc"], ["up", "space"]],
                         ids=["esc", "q", "Q", "esc-item-1", "space-return"])
def test_leaving_redraws_the_menu(tmp_path, keys):
    write_cfg(tmp_path)
    with start(tmp_path) as s:
        open_extension_screen(s)
        press(s, keys)
        s.wait_for("Exit without saving")
        assert_menu_drawn(s, 10)
        assert finish(s, ["down", "down", "enter"]) == 0
