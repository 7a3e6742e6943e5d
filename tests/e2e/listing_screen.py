"""Listing screens as the listing's rules describe them: entry texts, cells
with their colours, rows, frame lines; and making test directories and
reading a listing back from a Session."""
import calendar
import os
import pathlib
import struct
import unicodedata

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


def text_columns(text):
    """The terminal columns of a text: two for an East Asian wide or
    full-width character, none for a combining mark, one for the rest."""
    return sum(0 if unicodedata.combining(ch) else 2 if unicodedata.east_asian_width(ch) in "WF" else 1
               for ch in text)


# The frame lines of 3 and 6 columns reach two columns past the rows.
OVERHANG = {2: 0, 3: 2, 4: 0, 6: 2}


class Shape:
    """A layout's cells on a width W, as the width rules give them: as many
    columns of its classic cells (at most its count, at least one) as a
    frame line of W - 1 columns holds; the room left over widens every
    cell alike, the extension first, then the name part, as far as the
    widest of the items needs."""

    def __init__(self, layout, width, items=()):
        def frame(count, cell):
            return count * (cell + 1) - 1 + OVERHANG[layout]
        self.layout = layout
        self.count = max([1] + [c for c in range(1, layout + 1) if frame(c, WIDTH[layout]) <= width - 1])
        widening = max(width - 1 - frame(self.count, WIDTH[layout]), 0) // self.count
        with_ext = [i for i in items if i.ext.strip()]
        ext = min(widening, max([text_columns(i.ext) - 3 for i in with_ext] + [0]))
        needs = [text_columns(i.name) - 8 for i in with_ext]
        needs += [text_columns(i.name) - (12 + ext) for i in items if not i.ext.strip()]
        name = min(widening - ext, max(needs + [0]))
        self.name, self.ext = 8 + name, 3 + ext
        self.cell = WIDTH[layout] + name + ext
        self.frame = frame(self.count, self.cell)
        self.junctions = [k * (self.cell + 1) for k in range(1, self.count)]  # 1-based columns

    def frame_line(self, top=True):
        """The top or bottom frame line: the junctions over the separators."""
        middle = "".join((TOP_J if top else BOTTOM_J) if c in self.junctions else H
                         for c in range(5, self.frame - 3))
        if not top and self.layout == 2:
            return " " + OPEN + middle[1:] + CLOSE
        return OPEN + middle + CLOSE


def fitted(text, room, cut):
    """The whole characters of text that fit in room columns, or when they
    do not all fit and cut is set, those that fit in room - 1 and "~";
    blanks to room."""
    if text_columns(text) > room:
        out = ""
        for ch in text:
            if text_columns(out + ch) > room - (1 if cut else 0):
                break
            out += ch
        text = out + ("~" if cut else "")
    return text + " " * (room - text_columns(text))


def header_places(frame):
    """(blanks before the banner, column of the date, of "Volume: ") of the
    header over a frame line of frame columns, as over the 79 of 80
    columns, never narrower than 39."""
    end = max(frame, 39)
    return max(end - 64, 0) // 2, end - 17, end - 20


def path_in_header(text, room=52):
    """The path as the header shows it in room columns (narrow characters):
    whole when it fits, else "~" and its last room - 2 characters."""
    return text if len(text) <= room else "~" + text[len(text) - (room - 2):]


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


def name_field(name, ext, shape=None):
    """The name field, 12 columns in the classic cells: without an
    extension the name may use all of it (else what fits in one column
    less and "~"); with one, a name part wider than its 8 shows what fits
    in 7 and "~", the extension what fits in its 3."""
    name_room, ext_room = (shape.name, shape.ext) if shape else (8, 3)
    if not ext.strip():
        return fitted(name, name_room + 1 + ext_room, True)
    return fitted(name, name_room, True) + " " + fitted(ext, ext_room, False)


def cell(item, columns, colours=COLOURS, shape=None):
    """The cell's characters, each with its (foreground, background)."""
    parts = [(name_field(item.name, item.ext, shape), item.name_colour)]
    if columns in (2, 3, 4):
        parts.append((" " + item.size_text, item.size_colour))
    if columns in (2, 3):
        parts.append((" " + item.attr + (" " if columns == 3 else ""), colours["attribute"]))
    if columns == 2:
        parts.append((" " + item.date, colours["date"]))
        parts.append((" " + item.time, colours["time"]))
    return [(ch, colour) for text, colour in parts for ch in text]


def row(tokens, items, columns, colours=COLOURS, shape=None):
    """A row from tokens: an int is the cell of items[n], "|" a separator,
    "f" a filler."""
    out = []
    width = shape.cell if shape else WIDTH[columns]
    for t in tokens:
        if t == "|":
            out.append((V, colours["border"]))
        elif t == "f":
            out += [(" ", colours["border"])] * width + [(V, colours["border"])]
        else:
            out += cell(items[t], columns, colours, shape)
    return out


def row_tokens(n, shape):
    """The rows of n entries in the shape's columns, read down each column
    (the first n % count columns one longer), as row() takes them: each
    entry followed by a separator but the last of a complete row, and an
    incomplete row closed by fillers up to the last column but in the
    2-column layout."""
    q, r = divmod(n, shape.count)
    sizes = [q + (1 if k < r else 0) for k in range(shape.count)]
    rows = []
    for j in range(sizes[0]):
        filled = [k for k in range(shape.count) if j < sizes[k]]
        tokens = []
        for k in filled:
            tokens.append(sum(sizes[:k]) + j)
            if k < shape.count - 1 or len(filled) < shape.count:
                tokens.append("|")
        if len(filled) < shape.count and shape.layout != 2:
            tokens += ["f"] * (shape.count - 1 - len(filled))
        rows.append(tokens)
    return rows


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
