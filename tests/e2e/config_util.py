"""Shared pieces of the configuration program's end-to-end tests: starting
`qlst /k` in a pseudo-terminal, the screens' geometry, and the default
settings file."""
import os

from harness import Session, base_env, make_cfg

# The settings file with every default.
DEFAULT_BYTES = make_cfg()
assert len(DEFAULT_BYTES) == 82

# Code page 437 graphics as the terminal shows them.
DOT, LINE, HALF = "\u00b7", "\u2500", "\u2580"
VERSION = "0.81\u00df"
FRAME_LEFT = DOT + " " + DOT + DOT + LINE + LINE + "[ "
FRAME_RIGHT = " ]" + LINE + LINE + DOT + DOT + " " + DOT

MENU_ROWS = [4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 17, 18]
MENU_LABELS = [
    "Autodetect Columns", "Clear Screen Before", "Display Commas in Totals",
    "Pause for Each Screenful", "Default Number of Columns", "Default Sort Method",
    "Minimum Number of Files for 3 Columns", "Minimum Number of Files for 4 Columns",
    "Minimum Number of Files for 6 Columns", "Colour Configuration",
    "Extension Configuration", "Save changes and quit", "Exit without saving",
]
COLOUR_LABELS = [
    "Border Colour", "Information Colour 1", "Information Colour 2", "Default File Colour",
    "File Size Colour", "File Date Stamp Colour", "File Time Stamp Colour",
    "Attribute Colour", "Directory Colour", "Hidden File Colour", "Return to Main Menu",
]
# File offset of each colour-screen pair's foreground (the file's own order).
COLOUR_OFFSETS = [13, 9, 11, 19, 27, 21, 23, 25, 15, 17]

HIGHLIGHT = (15, 1, False)
PLAIN = (1, 0, False)
VALUE = (5, 0, False)


def start(cwd, path_dirs=("/usr/bin", "/bin"), extra_env=None, **kw):
    """qlst /k in a pseudo-terminal, waiting for the main menu."""
    env = base_env(extra_env, path_dirs=list(path_dirs))
    s = Session(["/k"], str(cwd), env=env, fake_now=None, **kw)
    s.wait_for("Exit without saving")
    s.wait_idle()
    return s


def span(s, first, last, row):
    """Text of columns first..last of a row."""
    return s.line(row)[first - 1:last]


def span_colours(s, first, last, row):
    """The set of (fg, bg, blink) over columns first..last of a row."""
    return {s.colours(c, row) for c in range(first, last + 1)}


def menu_highlighted(s):
    """Items of the main menu whose label shows the highlight."""
    return [i for i, r in enumerate(MENU_ROWS) if s.colours(2, r) == HIGHLIGHT]


def press(s, keys):
    """Sends keys as fast as a typist with a fast hand, waiting only after a
    bare Esc (which the program tells from a sequence by a pause) and at the
    end, until the program waits for the next key."""
    if isinstance(keys, (str, bytes)):
        keys = [keys]
    for key in keys:
        s.send(key, wait=key == "esc")
    s.wait_idle()


def go_down(s, count):
    press(s, ["down"] * count)


def finish(s, keys=("esc",)):
    """Sends the keys that end the program and returns the exit status."""
    press(s, list(keys))
    return s.wait_exit()


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def screen_message(s, rows=3):
    """Rows 1..rows joined as one text (a long message wraps at the last column)."""
    return "".join(s.line(r) for r in range(1, rows + 1)).rstrip()


def cfg_path(directory):
    return os.path.join(str(directory), "qlst.cfg")


def assert_menu_drawn(s, highlighted):
    """The whole main menu is on the screen with only that item highlighted."""
    assert s.line(2).strip().startswith(FRAME_LEFT + "Qubelist v")
    for item, row in enumerate(MENU_ROWS):
        assert s.line(row)[1:42] == ("  " + MENU_LABELS[item]).ljust(41), item
    assert menu_highlighted(s) == [highlighted]
    for row in (1, 3, 13, 16) + tuple(range(19, 26)):
        assert s.line(row).strip() == "", row
