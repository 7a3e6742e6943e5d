"""The configuration program and its terminal: no terminal, a session
without a controlling terminal, Ctrl+C on every screen, a save that cannot
create the file, and malformed key input."""
import os
import shutil
import signal
import termios
import time

import pytest

from config_util import (DEFAULT_BYTES, assert_menu_drawn, cfg_path, finish,
                         go_down, press, read_bytes, span, start)
from harness import make_cfg, run_pipe, write_cfg
from users_util import no_place_of_ones_own


@pytest.mark.parametrize("with_cfg", [False, True])
def test_no_terminal(tmp_path, with_cfg):
    if with_cfg:
        write_cfg(tmp_path, columns=4)
    assert run_pipe(["/k"], cwd=tmp_path, fake_now=None, errors=True) == (
        1, b"", b"Configuration needs a terminal.\n")
    if with_cfg:
        assert read_bytes(cfg_path(tmp_path)) == make_cfg(columns=4)
    else:
        assert os.listdir(tmp_path) == []


def test_keys_from_standard_input_without_a_controlling_terminal(tmp_path):
    # As under su - or runuser -l: a session of its own whose standard
    # streams are the terminal, which is not its controlling terminal.
    write_cfg(tmp_path)
    with start(tmp_path, controlling_tty=False) as s:
        assert_menu_drawn(s, 0)
        press(s, ["down", "enter"])                 # clear screen: on
        assert_menu_drawn(s, 1)
        assert finish(s) == 0
        assert s.line(1).startswith("Changes written to ")
        assert s.mode_before == s.mode_after
    assert read_bytes(cfg_path(tmp_path)) == make_cfg(clear_screen=1)


# Keys that reach a screen, or an edit in progress, before Ctrl+C.
SCREENS = {
    "menu": ["down", "enter"],
    "threshold": ["down"] * 6 + ["enter", "7"],
    "colour": ["down"] * 9 + ["enter", "right"],
    "extension": ["down"] * 10 + ["enter", "left"],
    "extension-edit": ["down"] * 10 + ["enter", "enter", "x"],
}


@pytest.mark.parametrize("screen", sorted(SCREENS))
def test_ctrl_c_restores_the_terminal_and_keeps_the_file(tmp_path, screen):
    original = make_cfg(columns=3)
    with open(cfg_path(tmp_path), "wb") as f:
        f.write(original)
    with start(tmp_path) as s:
        press(s, SCREENS[screen])
        assert s.mode_before != termios.tcgetattr(s.slave)  # raw while running
        status = finish(s, ["ctrl_c"])
        assert status == -signal.SIGINT
        assert s.mode_before == s.mode_after
    assert read_bytes(cfg_path(tmp_path)) == original
    assert os.listdir(tmp_path) == ["qlst.cfg"]


def _remove_path_dir(cwd, on_path):
    shutil.rmtree(on_path)


def _remove_cwd(cwd, on_path):
    os.rmdir(cwd)


@pytest.mark.parametrize("remove", [_remove_path_dir, _remove_cwd], ids=["path-dir-gone", "cwd-gone"])
def test_save_that_cannot_create_the_file(tmp_path, remove):
    # As root, permission bits do not stop a write; a folder that is gone
    # does, and so does a user's own folder below a file, where the save
    # goes when the file loaded is gone.
    here = tmp_path / "here"
    on_path = tmp_path / "onpath"
    here.mkdir()
    on_path.mkdir()
    if remove is _remove_path_dir:
        write_cfg(on_path)
    with start(here, path_dirs=(str(on_path), "/usr/bin", "/bin"),
               extra_env=no_place_of_ones_own(tmp_path)) as s:
        press(s, "enter")
        remove(here, on_path)
        status = finish(s)
        assert status == 1
        # The menu gives way: the message on its own row of a cleared
        # screen, the cursor on the next row, where the prompt comes.
        assert s.text().strip() == "ERROR opening file"
        assert s.line(1).startswith("ERROR opening file")
        assert s.cursor() == (1, 2)
        assert s.mode_before == s.mode_after
    assert not on_path.exists() or not any(on_path.iterdir())


def _screen_rows(s):
    return [s.line(r) for r in range(1, s.rows + 1)]


MALFORMED = [
    b"\x1b[99~", b"\x1b[1;5Z", b"\x1bOZ", b"\x1b[200~", b"\x1b[201~", b"\x1b]0;title\x07",
    b"\xff", b"\xfe\xfe", b"\xc3(", b"\xe2\x82", b"\xf0\x9f\x98\x80", b"\x1b[" + b"9" * 300 + b"~",
]


def test_malformed_keys_in_the_menu_change_nothing(tmp_path):
    write_cfg(tmp_path)
    with start(tmp_path) as s:
        go_down(s, 2)
        before = _screen_rows(s)
        for data in MALFORMED:
            s.send(data)
        assert _screen_rows(s) == before
        assert s.proc.poll() is None
        press(s, "down")
        assert_menu_drawn(s, 3)
        assert finish(s, ["up", "up", "up", "up", "enter"]) == 0
    assert read_bytes(cfg_path(tmp_path)) == make_cfg()


@pytest.mark.parametrize("field", ["threshold", "extension"])
def test_long_paste_and_bad_bytes_stay_in_the_field(tmp_path, field):
    write_cfg(tmp_path)
    with start(tmp_path) as s:
        if field == "threshold":
            go_down(s, 6)
            row, first, width, typed, want_shown = 10, 46, 4, b"9", "9999"
        else:
            go_down(s, 10)
            press(s, "enter")
            s.wait_for("Extension Configuration ]")
            row, first, width, typed, want_shown = 5, 15, 3, b"x", "XXX"
        press(s, "enter")
        before = _screen_rows(s)
        s.send([b"\xff", b"\xfe", b"\x1b[99~"])
        started = time.monotonic()
        os.write(s.master, typed * 10000)
        s.wait_idle(limit=30)
        assert time.monotonic() - started < 30
        after = _screen_rows(s)
        for r in range(s.rows):
            if r + 1 != row:
                assert after[r] == before[r], r + 1
        assert after[row - 1][:first - 1] == before[row - 1][:first - 1]
        assert after[row - 1][first + width - 1:] == before[row - 1][first + width - 1:]
        press(s, "enter")
        assert span(s, first, first + width - 1, row) == want_shown
        status = finish(s, ["esc", "esc"] if field == "extension" else ["esc"])
        assert status == 0
    data = read_bytes(cfg_path(tmp_path))
    if field == "threshold":
        assert data == make_cfg(min_files_3=9999)
    else:
        assert data[52:55] == b"XXX" and data[55:] == DEFAULT_BYTES[55:]


# Keys before the stop, a check of the redrawn screen, keys after, and the
# saved settings.
def _menu_item_3(s):
    assert_menu_drawn(s, 3)


def _colour_item_2(s):
    assert "Colour Configuration ]" in s.line(1)
    assert s.line(3).startswith("  PGUP/PGDN")
    assert [i for i in range(11) if s.colours(2, 6 + i) == (15, 1, False)] == [2]
    assert s.colours(31, 8) == (6, 0, False)
    assert span(s, 2, 35, 15) == "  Hidden File Colour" + " " * 6 + " - " + "\u2580" * 5


def _extension_item_1(s):
    assert "Extension Configuration ]" in s.line(1)
    assert [i for i in range(11) if s.colours(4, 5 + i) == (15, 1, False)] == [1]
    assert span(s, 4, 23, 14) == " EXT 10  - GIF " + "\u2580" * 5


def _threshold_42(s):
    assert_menu_drawn(s, 6)
    assert span(s, 46, 49, 10) == "42  "
    assert {s.colours(c, 10) for c in (46, 47, 48)} == {(15, 1, False)}


def _extension_a(s):
    assert "Extension Configuration ]" in s.line(1)
    assert span(s, 12, 18, 5) == " - a   "
    assert s.colours(16, 5) == (15, 1, False)


CONTINUES = {
    "menu": (["down"] * 3, _menu_item_3, ["enter"], {"pause": 0}),
    "colour": (["down"] * 9 + ["enter", "down", "down", "right"], _colour_item_2,
               ["esc"], {"info2_colour": (6, 0)}),
    "extension": (["down"] * 10 + ["enter", "down"], _extension_item_1, ["left", "esc"],
                  {"ext_colours": [(11, 0), (11, 0), (10, 0), (15, 0), (9, 0), (3, 0), (14, 0),
                                   (4, 0), (7, 0), (6, 0)]}),
    "threshold-edit": (["down"] * 6 + ["enter", "4", "2"], _threshold_42, ["7", "enter"],
                       {"min_files_3": 427}),
    "extension-edit": (["down"] * 10 + ["enter", "enter", "a"], _extension_a, ["b", "enter", "esc"],
                       {"ext_names": ["AB "] + ["CMD", "COM", "TXT", "CPP", "SYS", "BAT", "DOC",
                                                "BMP", "GIF"]}),
}


@pytest.mark.parametrize("screen", sorted(CONTINUES))
def test_stop_and_continue_redraws_the_current_screen(tmp_path, screen):
    before_keys, check, after_keys, changed = CONTINUES[screen]
    write_cfg(tmp_path)
    with start(tmp_path) as s:
        press(s, before_keys)
        s.kill(signal.SIGTSTP)
        s.wait_idle()
        s.screen.reset()
        s.kill(signal.SIGCONT)
        s.wait_idle()
        check(s)
        press(s, after_keys)
        assert finish(s) == 0
        assert s.mode_before == s.mode_after
    assert read_bytes(cfg_path(tmp_path)) == make_cfg(**changed)
