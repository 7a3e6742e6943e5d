"""Listing screens as the listing's rules describe them: entry texts, cells
with their colours, rows, frame lines; and making test directories and
reading a listing back from a Session."""
import calendar
import os
import pathlib
import struct

from harness import DEFAULT_EXT_FG, DEFAULT_EXT_NAMES, DEFAULTS, base_env, write_cfg

H, V, TOP_J, BOTTOM_J = "\u2500", "\u2502", "\u252c", "\u2534"
OPEN, CLOSE = "\u00b7 \u00b7\u00b7", "\u00b7\u00b7 \u00b7"
WIDTH = {2: 39, 3: 25, 4: 19, 6: 12}

# Default colours of the settings file, foreground and background.
COLOURS = {name: DEFAULTS[name + "_colour"] for name in (
    "info1", "info2", "border", "directory", "hidden", "default_file", "date", "time",
    "attribute", "size")}
EXT_FG = dict(zip(DEFAULT_EXT_NAMES, DEFAULT_EXT_FG))

MTIME = calendar.timegm((2026, 3, 15, 17, 5, 42))  # 03-15-26 17:05


def top_line(columns):
    runs = {2: [35, 35], 3: [21, 25, 23], 4: [15, 19, 19, 15], 6: [8, 12, 12, 12, 12, 10]}
    return OPEN + TOP_J.join(H * n for n in runs[columns]) + CLOSE


def bottom_line(columns):
    if columns == 2:
        return " " + OPEN + H * 34 + BOTTOM_J + H * 35 + CLOSE
    return top_line(columns).replace(TOP_J, BOTTOM_J)


def shown(raw):
    """A file-system name (bytes) as a UTF-8 listing shows it, for names of
    narrow characters: each character as itself, '?' for each control
    character (C0, DEL, C1), bidirectional control and byte that is not
    UTF-8."""
    text = raw.decode("utf-8", "surrogateescape")
    bidi = {0x061C, 0x200E, 0x200F} | set(range(0x202A, 0x202F)) | set(range(0x2066, 0x206A))
    out = []
    for ch in text:
        code = ord(ch)
        bad = code < 32 or 0x7F <= code < 0xA0 or code in bidi or 0xDC80 <= code <= 0xDCFF
        out.append("?" if bad else ch)
    return "".join(out)


def size_text(size):
    """At most 6 characters: the bytes up to 999998, else the first of the
    units M to E (2^20 to 2^60) whose "%5.2f" or else "%5.1f" text with its
    letter fits."""
    if size <= 999998:
        return "%6d" % size
    for k, letter in enumerate("MGTPE"):
        for form in ("%5.2f", "%5.1f"):
            text = form % (size / 2.0 ** (20 + 10 * k)) + letter
            if len(text) <= 6:
                return text
    raise ValueError(size)


class Item:
    """One listed entry as the listing shows it."""

    def __init__(self, name, ext="", size=0, attr="A   ", directory=False,
                 name_colour=None, size_colour=None, date="03-15-26", time="17:05"):
        self.name, self.ext, self.attr = name, ext, attr
        self.size_text = " <DIR>" if directory else size_text(size)
        self.date, self.time = date, time
        if name_colour is None:
            if directory:
                name_colour = COLOURS["directory"]
            elif any(ch in attr for ch in "HRS"):
                name_colour = COLOURS["hidden"]
            else:
                fg = EXT_FG.get(ext.upper())
                name_colour = (fg, 0) if fg is not None else COLOURS["default_file"]
        if size_colour is None:
            size_colour = COLOURS["directory"] if directory else COLOURS["size"]
        self.name_colour, self.size_colour = name_colour, size_colour


def name_field(name, ext):
    """The 12 columns of name and extension: without an extension the name
    may use all of them (else 11 characters and "~"); with one, a name
    longer than 8 shows 7 characters and "~"."""
    if not ext.strip():
        return (name if len(name) <= 12 else name[:11] + "~").ljust(12)
    return "%-8s %-3s" % (name if len(name) <= 8 else name[:7] + "~", ext[:3])


def cell(item, columns, colours=COLOURS):
    """The cell's characters, each with its (foreground, background)."""
    parts = [(name_field(item.name, item.ext), item.name_colour)]
    if columns in (2, 3, 4):
        parts.append((" " + item.size_text, item.size_colour))
    if columns in (2, 3):
        parts.append((" " + item.attr + (" " if columns == 3 else ""), colours["attribute"]))
    if columns == 2:
        parts.append((" " + item.date, colours["date"]))
        parts.append((" " + item.time, colours["time"]))
    return [(ch, colour) for text, colour in parts for ch in text]


def row(tokens, items, columns, colours=COLOURS):
    """A row from tokens: an int is the cell of items[n], "|" a separator,
    "f" a filler."""
    out = []
    for t in tokens:
        if t == "|":
            out.append((V, colours["border"]))
        elif t == "f":
            out += [(" ", colours["border"])] * WIDTH[columns] + [(V, colours["border"])]
        else:
            out += cell(items[t], columns, colours)
    return out


def text_of(cells):
    return "".join(ch for ch, _ in cells)


def screen_cells(session, row_number, count):
    """(character, (fg, bg)) of the first count cells of a screen row."""
    return [(session.cell(c, row_number).data, session.colours(c, row_number)[:2])
            for c in range(1, count + 1)]


def find_row(session, prefix, start=1):
    for r in range(start, session.rows + 1):
        if session.line(r).startswith(prefix):
            return r
    raise AssertionError("no row starts with %r:\n%s" % (prefix, session.text()))


def listed(session, columns, first_row=None):
    """The name cells (first 12 characters) column by column, read between
    the frame lines; cells of standard width only."""
    top = first_row if first_row is not None else find_row(session, OPEN)
    bottom = find_row(session, bottom_line(columns)[:6], top + 1)
    out = [[] for _ in range(columns)]
    for r in range(top + 1, bottom):
        line = session.line(r)
        for k in range(columns):
            start = k * (WIDTH[columns] + 1)
            text = line[start:start + 12]
            if text.strip():
                out[k].append(text)
    return out


def names_folder(root, names):
    """root/names holding an empty file of each name (bytes), and the
    environment of a run that finds its settings file (pause and
    autodetection off) in root/cfg on PATH, so the folder holds nothing
    else."""
    cfg, folder = pathlib.Path(root) / "cfg", pathlib.Path(root) / "names"
    cfg.mkdir()
    folder.mkdir()
    write_cfg(cfg, pause=0, auto_columns=0)
    for name in names:
        make_file(os.path.join(os.fsencode(folder), name))
    return folder, base_env(path_dirs=[str(cfg), "/usr/bin", "/bin"])


def make_file(path, size=0, mtime=MTIME, mode=None, written=False):
    """A file of size bytes: a sparse one, or with written its bytes on the
    disk."""
    with open(path, "wb") as f:
        if written:
            f.write(b"x" * size)
    if size and not written:
        os.truncate(path, size)
    os.utime(path, (mtime, mtime))
    if mode is not None:
        os.chmod(path, mode)
    return path


def on_disk(*paths):
    """What the files take on the disk as the file system reports it (du's
    count): st_blocks x 512."""
    return sum(os.lstat(p).st_blocks * 512 if os.path.islink(p) and not os.path.exists(p)
               else os.stat(p).st_blocks * 512 for p in paths)


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def grouped(value):
    return "{:,}".format(int(value))


def summary_rows(text, width=80):
    """The rows of a summary line on a screen of width columns: the text as
    it is when it stays short of the last column; else without its leading
    blanks, broken at the last blank that fits (dropped), never inside a
    word."""
    fits = width - 1
    if len(text) <= fits:
        return [text]
    words = text.split()
    rows, current = [], ""
    for word in words:
        joined = current + " " + word if current else word
        if current and len(joined) > fits:
            rows.append(current)
            current = word
        else:
            current = joined
    return rows + [current]
