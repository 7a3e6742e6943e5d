#!/usr/bin/python3
"""Checks that docs/layout.md names every file under src/ and that every
file it names there exists. The tables under "## `src/`" name files
relative to their section's folder (a "### `src/...`" heading), and in a
table with a Folder column relative to that folder too."""
import os
import re
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
FILE_NAME = re.compile(r"`([\w./-]+\.(?:h|cpp))`")


def named_files(text):
    """The paths below src/ that the source tables of layout.md name."""
    named, base, in_source, folder_column, folder = set(), "src/", False, False, ""
    for line in text.splitlines():
        heading = re.match(r"(#+) `?([^`:]*)`?", line)
        if heading:
            level, title = len(heading.group(1)), heading.group(2)
            if level == 2:
                in_source = title == "src/"
                base = "src/"
            elif in_source and title.startswith("src/"):
                base = title if title.endswith("/") else title + "/"
            continue
        if not in_source or not line.startswith("|"):
            continue
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if cells[0] in ("File", "Folder"):
            folder_column, folder = cells[0] == "Folder", ""
            continue
        if cells[0] and set(cells[0]) <= set("-: "):
            continue
        if folder_column:
            if cells[0]:
                folder = cells[0].strip("`")
            files = cells[1]
        else:
            files = cells[0]
        named |= {os.path.normpath(base + folder + name) for name in FILE_NAME.findall(files)}
    return named


def source_files(root):
    found = set()
    for folder, _, names in os.walk(os.path.join(root, "src")):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def main():
    with open(os.path.join(ROOT, "docs", "layout.md")) as f:
        named = named_files(f.read())
    present = source_files(ROOT)
    unnamed, missing = sorted(present - named), sorted(named - present)
    for path in unnamed:
        print("docs/layout.md does not name %s" % path)
    for path in missing:
        print("docs/layout.md names %s, which does not exist" % path)
    return 1 if unnamed or missing else 0


if __name__ == "__main__":
    sys.exit(main())
