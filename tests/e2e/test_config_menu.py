"""The configuration main menu: its screen, moving, the value items, the
threshold entry, and the end with or without a save."""
import os

import pytest

from config_util import (DEFAULT_BYTES, FRAME_LEFT, FRAME_RIGHT, HIGHLIGHT, MENU_LABELS,
                         MENU_ROWS, PLAIN, VALUE, VERSION, cfg_path, finish, go_down,
                         menu_highlighted, press, read_bytes, screen_message, span,
                         span_colours, start)
from harness import DEFAULTS, make_cfg, user_cfg, write_cfg

SORT_NAMES = ["No sort  ", "Name     ", "Extension", "Size     "]
# The values of the first nine items as the menu shows the defaults.
DEFAULT_VALUES = (["True " if DEFAULTS[field] else "False"
                   for field in ("auto_columns", "clear_screen", "commas", "pause")]
                  + ["%d     " % DEFAULTS["columns"], SORT_NAMES[DEFAULTS["sort_method"]]]
                  + ["%d     " % DEFAULTS[field] for field in ("min_files_3", "min_files_4", "min_files_6")])


def test_menu_screen_cell_by_cell(tmp_path):
    write_cfg(tmp_path)
    with start(tmp_path) as s:
        assert s.line(1).strip() == ""
        title = " " * 14 + FRAME_LEFT + "Qubelist v" + VERSION + " Configuration" + FRAME_RIGHT
        assert s.line(2).rstrip() == title
        assert span_colours(s, 15, 22, 2) == {(1, 0, False)}
        assert span_colours(s, 23, 51, 2) == {(5, 0, False)}
        assert span_colours(s, 52, 59, 2) == {(1, 0, False)}
        item_rows = set(MENU_ROWS)
        for row in range(3, 26):
            if row not in item_rows:
                assert s.line(row).strip() == "", row
        for item, row in enumerate(MENU_ROWS):
            assert s.line(row)[0] == " "
            label = span(s, 2, 42, row)
            assert label == ("  " + MENU_LABELS[item]).ljust(41), item
            assert span_colours(s, 2, 42, row) == {HIGHLIGHT if item == 0 else PLAIN}, item
            if item <= 8:
                value = " : " + DEFAULT_VALUES[item]
                assert span(s, 43, 42 + len(value), row) == value, item
                assert span_colours(s, 43, 42 + len(value), row) == {VALUE}, item
                assert s.line(row)[42 + len(value):].strip() == ""
            else:
                assert s.line(row)[42:].strip() == "", item
        assert finish(s, ["down"] * 12 + ["enter"]) == 0


def test_up_on_first_item_and_down_on_last(tmp_path):
    write_cfg(tmp_path)
    with start(tmp_path) as s:
        press(s, "up")
        assert menu_highlighted(s) == [12]
        press(s, "down")
        assert menu_highlighted(s) == [0]
        press(s, ["down", "down"])
        assert menu_highlighted(s) == [2]
        press(s, ["left", "right", "pgup", "pgdn", "x"])
        assert menu_highlighted(s) == [2]
        assert finish(s, ["up", "up", "up", "enter"]) == 0


# The steps from values out of range are the menu's unit tests.
@pytest.mark.parametrize("item, field, loaded, shown, final", [
    (4, "columns", 2, ["3", "4", "6", "2"], 2),
    (5, "sort_method", 2, [SORT_NAMES[3], SORT_NAMES[0], SORT_NAMES[1], SORT_NAMES[2]], 2),
    (5, "sort_method", -2, ["", SORT_NAMES[0]], 0),
])
def test_value_stepping(tmp_path, item, field, loaded, shown, final):
    write_cfg(tmp_path, **{field: loaded})
    row = MENU_ROWS[item]
    with start(tmp_path) as s:
        go_down(s, item)
        for text in shown:
            press(s, "enter")
            value = " : " + text + ("     " if item == 4 else "")
            assert span(s, 43, 42 + len(value), row) == value
            assert s.line(row)[42 + len(value):].strip() == ""
            assert span_colours(s, 43, 42 + len(value), row) == {VALUE}
            assert s.colours(2, row) == HIGHLIGHT
        assert finish(s) == 0
    assert read_bytes(cfg_path(tmp_path)) == make_cfg(**{field: final})


def test_sort_method_out_of_range_shows_nothing(tmp_path):
    write_cfg(tmp_path, sort_method=9)
    with start(tmp_path) as s:
        assert s.line(9)[42:].rstrip() == " :"
        assert finish(s, ["up", "enter"]) == 0


def test_flag_loaded_from_short_file(tmp_path):
    # An empty file reads every flag as -98.
    open(cfg_path(tmp_path), "wb").close()
    with start(tmp_path) as s:
        for row in MENU_ROWS[:4]:
            assert s.line(row)[42:50] == " : False"
        press(s, "enter")
        assert s.line(4)[42:50] == " : False"
        press(s, "enter")
        assert s.line(4)[42:50] == " : True "
        press(s, ["down", "enter"])
        assert s.line(5)[42:50] == " : False"
        assert finish(s) == 0
    data = read_bytes(cfg_path(tmp_path))
    # commas untouched (-98), clear_screen 0, auto_columns 1.
    assert data[1:4] == bytes([255, 97, 98])


# The conversion of the text typed is the menu's unit tests.
@pytest.mark.parametrize("typed, echoed, stored, byte", [
    ("-5", "-5", -5, 251),
    ("12345", "1234", 1234, 1234 & 0xFF),
    ("x", "x", 0, 0),
])
def test_threshold_entry(tmp_path, typed, echoed, stored, byte):
    write_cfg(tmp_path)
    with start(tmp_path) as s:
        go_down(s, 7)
        press(s, "enter")
        assert span(s, 46, 48, 11) == "   "
        assert span_colours(s, 46, 48, 11) == {HIGHLIGHT}
        for ch in typed:
            press(s, ch)
        assert span(s, 46, 46 + len(echoed), 11) == echoed + " "
        if echoed:
            assert span_colours(s, 46, 45 + len(echoed), 11) == {HIGHLIGHT}
        assert span(s, 1, 45, 11) == " " + ("  " + MENU_LABELS[7]).ljust(41) + " : "
        press(s, "enter")
        assert s.line(11)[42:].rstrip() == " : %d" % stored
        assert s.colours(2, 11) == HIGHLIGHT
        assert finish(s) == 0
    data = read_bytes(cfg_path(tmp_path))
    assert data[7] == byte
    assert data[:7] + data[8:] == DEFAULT_BYTES[:7] + DEFAULT_BYTES[8:]


def test_threshold_backspace_and_long_previous_value(tmp_path):
    write_cfg(tmp_path, min_files_3=200)
    with start(tmp_path) as s:
        go_down(s, 6)
        press(s, ["enter", "9", "8", "backspace", "left", "3", "enter"])
        assert s.line(10)[42:].rstrip() == " : 3"
        assert finish(s) == 0
    assert read_bytes(cfg_path(tmp_path))[6] == 3


@pytest.mark.parametrize("keys", [["esc"], ["Q"], ["q"], ["down"] * 11 + ["enter"]],
                         ids=["esc", "Q", "q", "save-item"])
def test_save_with_no_file_anywhere_writes_the_users_own_file(tmp_path, keys):
    # Not the current directory: the user's own file, its folders made.
    with start(tmp_path) as s:
        status = finish(s, keys)
        assert status == 0
        message = "Changes written to " + user_cfg()
        assert screen_message(s) == message
        assert span_colours(s, 1, min(len(message), 80), 1) == {(12, 0, False)}
        rows = (len(message) - 1) // s.cols + 1
        assert s.cursor() == (1, rows + 1)     # the line ended: the prompt gets a row of its own
    assert read_bytes(user_cfg()) == DEFAULT_BYTES
    assert os.listdir(tmp_path) == []
    assert s.mode_before == s.mode_after


@pytest.mark.parametrize("folder", ["onpath", "jos\u00e9", "\u043a\u043e\u043d\u0444\u0438\u0433"])
def test_file_found_on_path_is_rewritten_there(tmp_path, folder):
    on_path = tmp_path / folder
    here = tmp_path / "here"
    on_path.mkdir()
    here.mkdir()
    write_cfg(on_path, columns=3)
    with start(here, path_dirs=("/nonexistent", str(on_path), "/usr/bin", "/bin")) as s:
        assert s.line(8)[42:].rstrip() == " : 3"
        press(s, "enter")  # autodetect off
        assert finish(s) == 0
        message = screen_message(s)
    assert message == "Changes written to " + str(on_path / "qlst.cfg")
    assert not os.path.exists(cfg_path(here))
    assert read_bytes(cfg_path(on_path)) == make_cfg(columns=3, auto_columns=0)


def test_exit_without_saving_leaves_the_file(tmp_path):
    original = make_cfg(columns=6, border_colour=(3, 2), ext_names=["A  "] * 10)
    with open(cfg_path(tmp_path), "wb") as f:
        f.write(original)
    with start(tmp_path) as s:
        press(s, ["enter", "down", "enter", "down", "down", "down", "enter"])
        go_down(s, 5)
        press(s, ["enter", "right", "pgup", "esc"])          # colour screen
        s.wait_for("Exit without saving")
        press(s, ["down", "enter", "enter", "z", "enter", "left", "esc"])  # extension screen
        s.wait_for("Exit without saving")
        assert menu_highlighted(s) == [10]
        assert finish(s, ["down", "down", "enter"]) == 0
        assert s.text().strip() == ""
    assert read_bytes(cfg_path(tmp_path)) == original
