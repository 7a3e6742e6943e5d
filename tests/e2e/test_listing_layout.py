"""A column count that no renderer draws: header and summary only (the
counts themselves are the layout's unit tests)."""
from harness import run_pipe, write_cfg
from listing_screen import BOTTOM_J, TOP_J, make_file


def test_other_column_counts_draw_header_and_summary_only(tmp_path):
    write_cfg(tmp_path, columns=0, auto_columns=0)
    d = tmp_path / "d"
    d.mkdir()
    for name in ("a.txt", "b.txt", "c.txt"):
        make_file(d / name, size=10)
    status, out = run_pipe(["d"], cwd=tmp_path)
    assert status == 0
    text = out.decode("utf-8")
    assert "Path: C:d\\*.*" in text
    assert TOP_J not in text and BOTTOM_J not in text  # no frame lines
    assert "a        txt" not in text
    # The summary follows the header's last row at once, wrapped at 80 columns.
    assert "3 files totalling 30 bytes using" in " ".join(text.split())
