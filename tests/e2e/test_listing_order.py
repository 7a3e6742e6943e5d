"""The order of the listed entries for each sort switch, ties included, and
the column count with its per-column entry counts."""
import os

import pytest

from harness import run_pty, write_cfg
from listing_screen import TOP_J, find_row, listed, make_file, OPEN

# name: size (None for a directory)
FILES = {"b.txt": 10, "a.txt": 5, "c": 10, "a.c": 1, "readme.txt": 7, "README.TXT": 7,
         "AB": 3, "A_B": 3, "x.c": None}


def name_cell(found):
    name, dot, ext = found.rpartition(".")
    if not dot:
        name, ext = found, ""
    return "%-8s %-3s" % (name, ext[:3])


def make_tree(tmp_path):
    write_cfg(tmp_path)
    d = tmp_path / "d"
    d.mkdir()
    for name, size in FILES.items():
        if size is None:
            os.mkdir(d / name)
        else:
            make_file(d / name, size=size)
    return os.listdir(d)  # the order the directory reads in


def later_first(found, names):
    """Equal keys of the name and extension orders: the one found later first."""
    return sorted(names, key=found.index, reverse=True)


def found_order(found, names):
    return sorted(names, key=found.index)


@pytest.mark.parametrize("switch", ["/n", "/x", "/s", "/z", ""])
def test_each_order_with_its_ties(tmp_path, switch):
    found = make_tree(tmp_path)
    readme = ["readme.txt", "README.TXT"]
    expected = {
        # AB before A_B: the underscore sorts after the letters.
        "/n": ["a.c", "a.txt", "AB", "A_B", "b.txt", "c"] + later_first(found, readme) + ["x.c"],
        # No extension first; the directory's "c" before the file's "c  ".
        "/x": ["AB", "A_B", "c", "x.c", "a.c", "a.txt", "b.txt"] + later_first(found, readme),
        "/s": found,
        "/z": ["x.c", "a.c"] + found_order(found, ["AB", "A_B"]) + ["a.txt"]
              + found_order(found, readme) + found_order(found, ["b.txt", "c"]),
    }
    expected[""] = expected["/x"]  # the settings file's default order
    s = run_pty([a for a in (switch, "/2", "d") if a], cwd=tmp_path)
    assert s.status == 0
    columns = listed(s, 2)
    assert [len(c) for c in columns] == [5, 4]
    assert columns[0] + columns[1] == [name_cell(n) for n in expected[switch]]


# The thresholds and the split into columns are the layout's own unit
# tests; here the settings file's thresholds and the switches reach them.
@pytest.mark.parametrize("count, switches, cfg, counts", [
    (20, [], {}, [7, 7, 6]),
    (30, ["/3a"], {}, [10, 10, 10]),          # /a turns autodetection back on
    (30, ["/a4"], {"auto_columns": 0}, [8, 8, 7, 7]),
    (15, [], {"min_files_6": 10, "min_files_3": 20}, [3, 3, 3, 2, 2, 2]),
])
def test_column_counts(tmp_path, count, switches, cfg, counts):
    write_cfg(tmp_path, **cfg)
    d = tmp_path / "d"
    d.mkdir()
    names = ["e%03d" % k for k in range(1, count + 1)]
    for name in names:
        make_file(d / name)
    s = run_pty(switches + ["/n", "d"], cwd=tmp_path, rows=60)
    assert s.status == 0
    columns = len(counts)
    top = find_row(s, OPEN)
    assert s.line(top).count(TOP_J) == columns - 1
    got = listed(s, columns, top)
    assert [len(c) for c in got] == counts
    assert [c for column in got for c in column] == [name_cell(n) for n in names]
