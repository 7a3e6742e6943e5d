"""The command line: the help screen, the fatal messages (on standard
error), their precedence and the exit status, the colour choice, and the
end of the switches."""
import re

import pytest

from fault_util import SGR, WrappedSession, shell_prefix
from harness import base_env, run_pipe, run_pty, write_cfg
from listing_screen import OPEN as OPEN_ROW, name_field, path_in_header

HELP_FRAME_TITLE = "Qubelist for OS/2 v0.81\u00df by Oswin Tarrabee"
OPEN, CLOSE = "\u00b7 \u00b7\u00b7\u2500\u2500[ ", " ]\u2500\u2500\u00b7\u00b7 \u00b7"

HELP_BODY = [  # (row, text) in foreground 7, each from column 1
    (5, "Qubelist is a replacement for OS/2's lame DIR command."),
    (7, "SYNTAX:  QLST [switches] [path]"),
    (8, "Where:"),
    (9, "  [path]     : Path to display (optional)."),
    (10, "  /?         : This help screen."),
    (11, "  /2,3,4,6   : Display listing in 2,3,4, or 6 columns."),
    (12, "  /A         : Autodetect the number of columns"),
    (13, "  /C         : Clear screen before display."),
    (14, "  /K         : Full screen configuration"),
    (15, "  /P         : Toggle pausing for each screenful."),
    (16, "  /N,X,S     : Sort by Name, eXtension, or no Sort."),
    (17, "  /,         : Toggle display totals with commas."),
    (19, "  Switches may be combined, or specified seperately."),
    (20, "  Examples:  QLst /n /3 D:\\"),
    (21, "             QLst /nc3 C:\\*.exe"),
    (22, "  --color[=WHEN] : Colours always, never, or auto (on a terminal)."),
    (23, "  --width=N      : Display listing N columns wide (40 to 1000)."),
    (24, "  --             : End of switches; every later argument is a path."),
    (25, "  --version      : Display the name and version."),
]
# The help screen's rows: on the 25 rows of the original's console the blank
# first row scrolls away.
HELP_ROWS = 26


def expect_cells(s, row, column, text, fg, bg=0):
    for k, ch in enumerate(text):
        cell = s.cell(column + k, row)
        assert cell.data == ch, (row, column + k, text)
        assert s.colours(column + k, row) == (fg, bg, False), (row, column + k, ch)


def check_help_screen(s):
    assert s.line(1).strip() == ""
    expect_cells(s, 2, 1, " " * 9 + OPEN, 1)
    expect_cells(s, 2, 18, HELP_FRAME_TITLE, 5)
    expect_cells(s, 2, 18 + len(HELP_FRAME_TITLE), CLOSE, 1)
    assert s.line(2)[18 + len(HELP_FRAME_TITLE) + len(CLOSE) - 1:].strip() == ""
    expect_cells(s, 3, 1, OPEN, 1)
    notice = s.line(3)[8:].rstrip()
    assert notice.endswith(CLOSE.rstrip())
    notice = notice[: -len(CLOSE)]
    assert notice.strip(), "a copyright notice"
    expect_cells(s, 3, 9, notice, 8)
    expect_cells(s, 3, 9 + len(notice), CLOSE, 1)
    assert s.line(4).strip() == "" and s.line(6).strip() == "" and s.line(18).strip() == ""
    for row, text in HELP_BODY:
        expect_cells(s, row, 1, text, 7)
        assert s.line(row)[len(text):].strip() == ""
    assert s.cursor() == (1, 26)


@pytest.mark.parametrize("args,with_cfg", [
    (["/?"], True), (["/?"], False), (["-h"], False), (["/H"], True), (["/n?", "/q"], True),
])
def test_help_screen_cell_by_cell(tmp_path, args, with_cfg):
    if with_cfg:
        write_cfg(tmp_path)
    s = run_pty(args, cwd=tmp_path, rows=HELP_ROWS)
    assert s.status == 0
    check_help_screen(s)
    assert s.mode_after == s.mode_before


def test_help_on_a_pipe_is_plain_text(tmp_path):
    status, out = run_pipe(["/?"], cwd=tmp_path)
    assert status == 0
    assert b"\x1b" not in out and b"\r" not in out
    lines = out.decode("utf-8").split("\n")
    assert lines[1] == " " * 9 + OPEN + HELP_FRAME_TITLE + CLOSE
    assert lines[3] == ""
    assert lines[4] == HELP_BODY[0][1]
    assert lines[-1] == ""


# (arguments, settings file present, status, rows of the message)
FATAL = [
    (["/q", "C:\\"], True, 1, {2: "Invalid switch, so there."}),
    (["/q", "C:\\"], False, 1, {2: "Invalid switch, so there."}),
    (["D:", "/q"], True, 1, {2: "Invalid switch, so there."}),
    (["/x"], False, 1, {2: "Cannot open QLST.CFG. This file must be in the path or",
                        3: " the current directory. Type QLST /k to create one."}),
    (["D:"], False, 1, {2: "Cannot open QLST.CFG. This file must be in the path or"}),
    (["D:"], True, 1, {1: "Invalid drive, so there."}),
    (["/c", "d:\\"], True, 1, {1: "Invalid drive, so there."}),
    (["1:"], True, 1, {1: "Invalid drive, so there."}),
    (["[:"], True, 1, {1: "Invalid drive, so there."}),
    (["C:\\", "Z:"], True, 1, {1: "Invalid drive, so there."}),
]


@pytest.mark.parametrize("args,with_cfg,status,rows", FATAL)
def test_fatal_messages_and_precedence(tmp_path, args, with_cfg, status, rows):
    if with_cfg:
        write_cfg(tmp_path, clear_screen=1)
    s = run_pty(args, cwd=tmp_path)
    assert s.status == status
    for row, text in rows.items():
        expect_cells(s, row, 1, text, 12)
    assert b"\x1b[2J" not in s.raw, "nothing is cleared before a fatal message"
    assert s.mode_after == s.mode_before


INVALID_SWITCH = (1, b"", b"Invalid switch, so there.\n")


def test_fatal_messages_on_a_pipe_go_to_standard_error(tmp_path):
    assert run_pipe(["/q", "C:\\"], cwd=tmp_path, errors=True) == INVALID_SWITCH
    assert run_pipe([], cwd=tmp_path, errors=True) == (
        1, b"", b"Cannot open QLST.CFG. This file must be in the path or\n"
                b" the current directory. Type QLST /k to create one.\n")
    write_cfg(tmp_path)
    assert run_pipe(["D:"], cwd=tmp_path, errors=True) == (1, b"", b"Invalid drive, so there.\n")


# (shell around qlst, the message on the terminal): standard error to
# /dev/null silences it; standard output elsewhere leaves it on the
# terminal, in its colours.
REDIRECTIONS = [('exec "$@" 2>/dev/null', False), ('exec "$@" >/dev/null', True)]


@pytest.mark.parametrize("shell,shown", REDIRECTIONS, ids=["stderr-null", "stdout-null"])
def test_message_follows_standard_error(tmp_path, shell, shown):
    write_cfg(tmp_path)
    for args, row, text in ((["/q"], 2, "Invalid switch, so there."), (["D:"], 1, "Invalid drive, so there.")):
        with WrappedSession(args, cwd=tmp_path, prefix=shell_prefix(shell), fake_now=None) as s:
            assert s.wait_exit() == 1
            if shown:
                expect_cells(s, row, 1, text, 12)
                assert s.text().strip() == text
            else:
                assert s.text().strip() == "", args
            assert s.mode_after == s.mode_before


def test_long_options(tmp_path):
    s = run_pty(["--help"], cwd=tmp_path, rows=HELP_ROWS)
    assert s.status == 0
    check_help_screen(s)
    s = run_pty(["--help"], cwd=tmp_path)
    assert s.line(1).startswith(" " * 9 + OPEN + HELP_FRAME_TITLE)
    assert s.line(24).rstrip() == HELP_BODY[-1][1] and s.cursor() == (1, 25)
    # The version in ASCII, as the package numbers it.
    assert run_pipe(["--version"], cwd=tmp_path) == (0, b"qlst 0.81~beta\n")
    for other in (["--anything-else"], ["--HELP"], ["--help=1"], ["--color=yes"], ["--color="],
                  ["--colour"]):
        assert run_pipe(other, cwd=tmp_path, errors=True) == INVALID_SWITCH, other


def path_shown(out):
    """The path as the header shows it, from a listing on a pipe."""
    line = next(line for line in out.decode("utf-8").split("\n") if line.startswith("Path: "))
    return line[6:58].rstrip()


@pytest.fixture
def tree(tmp_path):
    """A settings file, a folder d with a.txt and b.conf, and the file
    notes:v2.txt."""
    write_cfg(tmp_path)
    d = tmp_path / "d"
    d.mkdir()
    for name in ("a.txt", "b.conf"):
        (d / name).write_bytes(b"x")
    (tmp_path / "notes:v2.txt").write_bytes(b"notes")
    return tmp_path


def test_absolute_paths_and_switches(tree):
    d = str(tree / "d")
    cases = [  # argument, path shown (None: a switch), files listed
        (d, "C:" + d + "/*.*", 2),
        (d + "/", "C:" + d + "/*.*", 2),
        (d + "/*.conf", "C:" + d + "/*.conf", 1),
        ("C:" + d, "C:" + d + "/*.*", 2),
        ("C:" + d.replace("/", "\\"), "C:" + d.replace("/", "\\") + "\\*.*", 2),
        ("/", "C:/*.*", None),                       # names something that exists
        ("/tmp", "C:/tmp/*.*", None),
        ("notes:v2.txt", "C:notes:v2.txt", 1),       # a colon inside a name
        ("C:notes:v2.txt", "C:notes:v2.txt", 1),
    ]
    for argument, shown, count in cases:
        status, out = run_pipe(["/p", argument], cwd=tree)
        assert status == 0, argument
        assert path_shown(out) == path_in_header(shown), argument
        if count is not None:
            assert re.search(rb"\n +%d files totalling" % count, out), (argument, out)
    # Switches as before: /n and /c here, - always.
    status, out = run_pipe(["/nc", "-p", "d"], cwd=tree)
    assert status == 0 and path_shown(out) == "C:d\\*.*"
    assert run_pipe(["/qq"], cwd=tree, errors=True) == INVALID_SWITCH
    assert run_pipe(["-tmp"], cwd=tree, errors=True) == INVALID_SWITCH
    status, out = run_pipe(["/?"], cwd=tree)
    assert status == 0 and b"SYNTAX:  QLST" in out
    for drive in ("D:", "1:", "d:notes:v2.txt"):
        assert run_pipe([drive], cwd=tree, errors=True) == (1, b"", b"Invalid drive, so there.\n"), drive


def test_directories_with_dots_list_what_is_in_them(tmp_path):
    work = tmp_path / "work"
    for folder in ("src", "work/.config/nvim", "work/sources.list.d"):
        (tmp_path / folder).mkdir(parents=True)
    for name in ("src/main.c", "work/a.txt", "work/.config/nvim/init.lua",
                 "work/sources.list.d/x.list"):
        (tmp_path / name).write_bytes(b"x")
    write_cfg(work)
    cases = [  # argument, path shown, names listed (name, extension)
        ("..", "C:..\\*.*", [("src", ""), ("work", "")]),
        (".", "C:.\\*.*", [(".config", ""), ("a", "txt"), ("qlst", "cfg"), ("sources.list", "d")]),
        (".config", "C:.config\\*.*", [("nvim", "")]),
        ("../src", "C:../src/*.*", [("main", "c")]),
        ("sources.list.d", "C:sources.list.d\\*.*", [("x", "list")]),
        ("./.config/", "C:./.config/*.*", [("nvim", "")]),
        ("C:.config", "C:.config\\*.*", [("nvim", "")]),
        (".config/nvim", "C:.config/nvim/*.*", [("init", "lua")]),
        ("a.txt", "C:a.txt", [("a", "txt")]),        # a file: that entry
        ("*.txt", "C:*.txt", [("a", "txt")]),        # a pattern
    ]
    for argument, shown, names in cases:
        status, out = run_pipe(["/n6", argument], cwd=work)
        assert status == 0, argument
        assert path_shown(out) == shown, argument
        lines = out.decode("utf-8").split("\n")
        top, bottom = [k for k, line in enumerate(lines) if line.startswith(OPEN_ROW)]
        cells = [line[k:k + 12] for k in range(0, 78, 13) for line in lines[top + 1:bottom]]
        assert [c for c in cells if c.strip()] == [name_field(n, e) for n, e in names], argument
        assert re.search(rb"\n +%d files totalling" % len(names), out), argument


# (arguments, NO_COLOR, colour sequences on a pipe, in a terminal)
COLOUR_CHOICES = [
    ([], None, False, True),
    (["--color"], None, True, True),
    (["--color=always"], "1", True, True),
    (["--color=never"], None, False, False),
    (["--color=auto"], None, False, True),
    (["--color=auto"], "1", False, False),
    (["--color=never", "--color"], None, True, True),       # the last one wins
]


@pytest.mark.parametrize("args,no_color,on_pipe,on_terminal", COLOUR_CHOICES)
def test_colour_choice(tree, args, no_color, on_pipe, on_terminal):
    env = base_env({"NO_COLOR": no_color})
    status, out = run_pipe(args + ["/p", "d"], cwd=tree, env=env)
    assert status == 0
    assert bool(SGR.search(out)) == on_pipe
    lines = SGR.sub(b"", out).decode("utf-8").split("\n")
    assert re.match(r" +2 files totalling", lines[-3]), lines
    if on_pipe:
        # Colour only: no other sequence, every coloured line ends in a reset.
        assert b"\x1b" not in SGR.sub(b"", out)
        assert all(not line or line.endswith(b"\x1b[0m") for line in out.split(b"\n") if b"\x1b" in line)
        assert re.search(rb"\x1b\[0;90;49m files totalling ", out)    # info1: dark grey
    s = run_pty(args + ["/p", "d"], cwd=tree, env=env)
    assert s.status == 0
    assert bool(SGR.search(s.raw)) == on_terminal
    row = next(r for r in range(1, s.rows + 1) if "files totalling" in s.line(r))
    assert s.colours(s.line(row).index("files") + 1, row)[0] == (8 if on_terminal else 7)


def test_double_dash_ends_the_switches(tree):
    (tree / "-x.txt").write_bytes(b"12345")
    (tree / "-d").mkdir()
    (tree / "-d" / "inside.txt").write_bytes(b"1")
    cases = [  # arguments, path shown, files listed, what cannot be read
        (["--", "-x.txt"], "C:-x.txt", 1, None),
        (["/n", "--", "-d"], "C:-d\\*.*", 1, None),
        (["--", "-d", "--"], "C:-d\\*.*", 1, "C:--\\*.*"),  # a later "--" is a path too
        (["--", "/2"], None, 0, "C:/2/*.*"),
    ]
    for args, shown, count, unreadable in cases:
        status, out, err = run_pipe(["/p"] + args, cwd=tree, errors=True)
        assert status == (1 if unreadable else 0), args
        if shown:
            assert path_shown(out) == shown, args
            assert re.search(rb"\n +%d files totalling" % count, out), args
        else:
            assert out == b"", args
        assert err == (b"Cannot read %s: No such file or directory.\n" % unreadable.encode() if unreadable else b"")
