"""The configuration screens on terminals smaller than 80 by 25: drawn
from the top left as on 80 by 25 and cut at the terminal's edges, nothing
wrapped or scrolled, as long as every item and value shows (55 by 18);
below that a message that names the size, status 1, nothing written."""
import os

import pytest

from config_util import (COLOUR_LABELS, FRAME_LEFT, FRAME_RIGHT, HALF, HIGHLIGHT, MENU_LABELS,
                         MENU_ROWS, PLAIN, VALUE, VERSION, cfg_path, finish, go_down, press,
                         read_bytes, span, span_colours, start)
from harness import DEFAULT_EXT_NAMES, DEFAULTS, make_cfg, run_pty, user_cfg, write_cfg

MENU_TITLE = " " * 14 + FRAME_LEFT + "Qubelist v" + VERSION + " Configuration" + FRAME_RIGHT
COLOUR_TITLE = " " * 11 + FRAME_LEFT + "Qubelist v" + VERSION + " Colour Configuration" + FRAME_RIGHT
COLOUR_HINT = "  PGUP/PGDN for Background Colour, LEFT/RIGHT for Foreground Colour"
EXTENSION_TITLE = " " * 10 + FRAME_LEFT + "Qubelist v" + VERSION + " Extension Configuration" + FRAME_RIGHT
EXTENSION_HINTS = ["    Hit enter to edit extension, LEFT/RIGHT to change foreground",
                   "         colour, and PGUP/PGDN to change background colour."]


def cut(s, text):
    """A text of the 80-column design as a terminal of s.cols shows it:
    cut before the last column."""
    return text[:s.cols - 1].rstrip()


def assert_last_column_empty(s):
    assert all(s.cell(s.cols, r).data == " " for r in range(1, s.rows + 1)), s.text()


@pytest.mark.parametrize("cols, rows", [(55, 18), (62, 20), (79, 24)])
def test_screens_are_cut_at_the_edges_of_a_smaller_terminal(tmp_path, cols, rows):
    write_cfg(tmp_path)
    with start(tmp_path, cols=cols, rows=rows) as s:
        assert s.line(1).strip() == ""
        assert s.line(2).rstrip() == cut(s, MENU_TITLE)
        values = ["True ", "False", "True ", "True ", "%d     " % DEFAULTS["columns"], "Extension"]
        values += ["%d     " % DEFAULTS[f] for f in ("min_files_3", "min_files_4", "min_files_6")]
        for item, row in enumerate(MENU_ROWS):
            assert span(s, 2, 42, row) == ("  " + MENU_LABELS[item]).ljust(41), item
            assert span_colours(s, 2, 42, row) == {HIGHLIGHT if item == 0 else PLAIN}
            if item <= 8:
                value = " : " + values[item]
                assert span(s, 43, 42 + len(value), row) == value, item
                assert span_colours(s, 43, 42 + len(value), row) == {VALUE}
        assert_last_column_empty(s)
        # A threshold typed in its field.
        go_down(s, 6)
        press(s, ["enter", "7", "enter"])
        assert span(s, 43, 51, 10) == " : 7     "
        # The colour screen, its hint cut; a colour stepped.
        go_down(s, 3)
        press(s, "enter")
        s.wait_for("Return to Main Menu")
        assert s.line(1).rstrip() == cut(s, COLOUR_TITLE)
        assert s.line(3).rstrip() == cut(s, COLOUR_HINT)
        for item, label in enumerate(COLOUR_LABELS):
            assert span(s, 2, 27, 6 + item) == ("  " + label).ljust(26)
            if item < 10:
                assert span(s, 28, 35, 6 + item) == " - " + HALF * 5
        press(s, "right")
        fg, bg = DEFAULTS["border_colour"]
        assert span_colours(s, 31, 35, 6) == {(fg + 1, bg, False)}
        assert_last_column_empty(s)
        # The extension screen, its hints cut; a text edited.
        press(s, "esc")
        go_down(s, 1)
        press(s, "enter")
        s.wait_for("Return to Main Menu")
        assert s.line(1).rstrip() == cut(s, EXTENSION_TITLE)
        for row, hint in ((2, EXTENSION_HINTS[0]), (3, EXTENSION_HINTS[1])):
            assert s.line(row).rstrip() == cut(s, hint)
        press(s, ["enter", "d", "o", "c", "enter"])
        for item in range(10):
            text = "DOC" if item == 0 else DEFAULT_EXT_NAMES[item]
            assert span(s, 4, 23, 5 + item) == " EXT %2d " % (item + 1) + " - " + text + " " + HALF * 5
        assert span(s, 4, 24, 15) == " Return to Main Menu "
        assert_last_column_empty(s)
        assert finish(s, ["esc", "esc"]) == 0
    names = ["DOC"] + DEFAULT_EXT_NAMES[1:]
    border = (DEFAULTS["border_colour"][0] + 1, DEFAULTS["border_colour"][1])
    assert read_bytes(cfg_path(tmp_path)) == make_cfg(min_files_3=7, border_colour=border, ext_names=names)


@pytest.mark.parametrize("cols, rows", [(54, 18), (55, 17), (40, 15), (20, 5)])
def test_a_terminal_too_small_for_the_screens(tmp_path, cols, rows):
    write_cfg(tmp_path, columns=3)
    before = read_bytes(cfg_path(tmp_path))
    s = run_pty(["/k"], cwd=tmp_path, cols=cols, rows=rows)
    assert s.status == 1
    # On its own row after the shell's, wrapped on a terminal narrower than it.
    assert "".join(s.line(r) for r in range(2, rows + 1)).strip() == "Configuration needs at least 55 by 18."
    assert s.colours(1, 2)[:2] == (12, 0)
    assert read_bytes(cfg_path(tmp_path)) == before
    assert sorted(os.listdir(tmp_path)) == ["qlst.cfg"]
    assert not os.path.exists(user_cfg())
    assert s.mode_after == s.mode_before
