"""The column renderers on a terminal: frame lines, cells with their colours,
separators and fillers for each column count, and paging at "<MORE>"."""
import signal

import pytest

from harness import Session, run_pipe, run_pty, write_cfg
from listing_screen import (COLOURS, OPEN, Item, bottom_line, find_row, make_file, row,
                            screen_cells, text_of, top_line)

# A border with a background shows exactly which cells the fillers take.
BORDER = (1, 3)
WITH_BORDER = dict(COLOURS, border=BORDER)


@pytest.mark.parametrize("columns, rows", [
    (2, [[0, "|", 2], [1, "|"]]),
    (3, [[0, "|", 2, "|", 3], [1, "|", "f"]]),
    (4, [[0, "|", 2, "|", 3, "|", 4], [1, "|", "f", "f"]]),
    (6, [[0, "|", 2, "|", 3, "|", 4, "|", 5, "|", 6], [1, "|", "f", "f", "f", "f"]]),
])
def test_frames_cells_separators_and_fillers(tmp_path, columns, rows):
    write_cfg(tmp_path, border_colour=BORDER)
    d = tmp_path / "d"
    d.mkdir()
    count = {2: 3, 3: 4, 4: 5, 6: 7}[columns]
    items = []
    for k in range(1, count + 1):
        make_file(d / ("f%02d.txt" % k), size=k * 100)
        items.append(Item("f%02d" % k, "txt", size=k * 100))
    s = run_pty(["/n%d" % columns, "d"], cwd=tmp_path)
    assert s.status == 0
    top = find_row(s, OPEN)
    assert top == 5
    assert screen_cells(s, top, 80) == [(ch, BORDER) for ch in top_line(columns)] + [(" ", (7, 0))]
    for r, tokens in enumerate(rows, start=top + 1):
        want = row(tokens, items, columns, WITH_BORDER)
        assert screen_cells(s, r, len(want)) == want, "row %d" % r
        assert s.line(r)[len(want):].strip() == ""
    bottom = top + 1 + len(rows)
    assert screen_cells(s, bottom, 79) == [(ch, BORDER) for ch in bottom_line(columns)]
    assert s.line(bottom + 1).startswith("       %d files totalling" % count)


def paged_dir(tmp_path, count):
    write_cfg(tmp_path)
    d = tmp_path / "d"
    d.mkdir()
    for k in range(1, count + 1):
        make_file(d / ("n%02d" % k))
    return [Item("n%02d" % k) for k in range(1, count + 1)]


def two_column_row(items, j):
    """Row j of a 2-column listing of items, whose first column holds half."""
    half = (len(items) + 1) // 2
    tokens = [j, "|", half + j] if half + j < len(items) else [j, "|"]
    return text_of(row(tokens, items, 2))


def assert_prompt_at_bottom(s):
    assert s.proc.poll() is None, "the listing did not wait"
    assert s.line(25).rstrip() == "<MORE>"
    assert [s.colours(c, 25)[:2] for c in range(1, 7)] == [COLOURS["info1"]] * 6
    assert s.cursor() == (1, 25)


def test_pause_after_19_rows_on_25(tmp_path):
    items = paged_dir(tmp_path, 40)  # 20 rows
    with Session(["/2n", "d"], cwd=tmp_path) as s:
        s.wait_count(b"<MORE>", 1)
        assert_prompt_at_bottom(s)
        assert s.line(5).startswith(top_line(2))
        assert s.line(6).startswith(two_column_row(items, 0))
        assert s.line(24).startswith(two_column_row(items, 18))
        s.send("#")
        assert s.wait_exit() == 0
        # The 20th row overwrote the prompt; the bottom line follows it.
        bottom = find_row(s, bottom_line(2))
        assert s.line(bottom - 1) == two_column_row(items, 19) + " "
        assert s.line(bottom - 2).startswith(two_column_row(items, 18))
        assert s.line(bottom + 1).startswith("      40 files totalling")
        assert "#" not in s.text()
        assert s.raw.count(b"<MORE>") == 1


def test_exactly_19_rows_pause_once_before_the_bottom_line(tmp_path):
    items = paged_dir(tmp_path, 38)
    with Session(["/2n", "d"], cwd=tmp_path) as s:
        s.wait_count(b"<MORE>", 1)
        assert_prompt_at_bottom(s)
        assert s.line(24).startswith(two_column_row(items, 18))
        assert not any(s.line(r).startswith(bottom_line(2)) for r in range(1, 26))
        s.send("#")
        assert s.wait_exit() == 0
        bottom = find_row(s, bottom_line(2))
        assert s.line(bottom) == bottom_line(2) + " "
        assert s.line(bottom - 1).startswith(two_column_row(items, 18))
        assert s.raw.count(b"<MORE>") == 1


def test_extended_key_lets_the_next_prompt_pass(tmp_path):
    paged_dir(tmp_path, 76)  # 38 rows: prompts after rows 19 and 38
    with Session(["/2n", "d"], cwd=tmp_path) as s:
        s.wait_count(b"<MORE>", 1)
        s.send("down")
        assert s.wait_exit() == 0
        assert s.raw.count(b"<MORE>") == 2


def test_small_screen_pauses_after_every_row(tmp_path):
    paged_dir(tmp_path, 4)
    with Session(["/2n", "d"], cwd=tmp_path, rows=6) as s:
        for k in (1, 2):
            s.wait_count(b"<MORE>", k)
            assert s.proc.poll() is None
            s.send("#")
        assert s.wait_exit() == 0
        assert s.raw.count(b"<MORE>") == 2


def test_no_prompt_with_pause_off(tmp_path):
    paged_dir(tmp_path, 80)
    s = run_pty(["/2np", "d"], cwd=tmp_path, limit=10)
    assert s.status == 0
    assert b"<MORE>" not in s.raw


def test_no_prompt_on_a_pipe(tmp_path):
    items = paged_dir(tmp_path, 80)
    status, out = run_pipe(["/2n", "d"], cwd=tmp_path, limit=10)
    assert status == 0
    assert b"<MORE>" not in out
    assert (two_column_row(items, 39) + "\n").encode() in out


@pytest.mark.parametrize("how, sig", [("key", signal.SIGINT), ("kill", signal.SIGINT),
                                      ("kill", signal.SIGTERM)])
def test_signal_at_the_prompt_restores_the_terminal(tmp_path, how, sig):
    paged_dir(tmp_path, 40)
    # No clock wrapper: the signal and the status are qlst's own.
    with Session(["/2n", "d"], cwd=tmp_path, fake_now=None) as s:
        s.wait_count(b"<MORE>", 1)
        if how == "key":
            s.send("ctrl_c")
        else:
            s.kill(sig)
        assert s.wait_exit() == -sig
        assert s.mode_after == s.mode_before
