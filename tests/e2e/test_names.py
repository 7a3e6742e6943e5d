"""Names in every script: each shown in its own characters in a UTF-8
locale, counted in terminal columns (pyte gives a wide character two
cells), cut at whole characters, with every separator under its frame
junction in each layout; control, bidirectional and invalid characters as
'?'; names as code page 437 shows them in the C locale, and never a byte
of a C1 control where the output is code page 437 itself; both cases of a
letter taken as one in the order and in patterns, in every script."""
import os
import re
import subprocess
import unicodedata

import pytest

from fault_util import CSI, c1_controls, foreign_control_bytes
from harness import run_pipe, run_pty
from listing_screen import COLOURS, EXT_FG, WIDTH, make_file, name_field, names_folder

# Name as found -> its 12 columns of name and extension.
SCRIPTS = {
    "\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u044b": "\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u044b   ",
    "\u043e\u0442\u0447\u0451\u0442.pdf": "\u043e\u0442\u0447\u0451\u0442    pdf",
    "\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac.doc": "\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac doc",
    "Zdj\u0119cia": "Zdj\u0119cia     ",
    "\u0142\u00f3d\u017a.txt": "\u0142\u00f3d\u017a     txt",
    "\u65e5\u672c\u8a9e.txt": "\u65e5\u672c\u8a9e   txt",
    "\ud55c\uad6d\uc5b4.hwp": "\ud55c\uad6d\uc5b4   hwp",
    "\U0001f389party.txt": "\U0001f389party  txt",
    "cafe\u0301": "caf\u00e9        ",
    "\u9577\u3044\u540d\u524d\u306e\u30d5\u30a1\u30a4\u30eb\u3067\u3059.txt": "\u9577\u3044\u540d~  txt",
    "\u65e5\u672c\u8a9e\u306e\u30d5\u30a1\u30a4\u30eb\u540d\u524d": "\u65e5\u672c\u8a9e\u306e\u30d5~ ",
    "evil\u202etxt.exe": "evil?txt exe",
    # Format characters of no width show as '?', never as combining marks:
    # a zero-width space, a joiner between two wide characters.
    "zero\u200bwidth.txt": "zero?wi~ txt",
    "\U0001f468\u200d\U0001f469.txt": "\U0001f468?\U0001f469    txt",
}
# Format characters of no width (Unicode category Cf).
FORMAT = [0x200B, 0x200C, 0x200D, 0x2060, 0x2061, 0x2064, 0xFEFF, 0xFFF9, 0xFFFB, 0xE0001, 0xE0041,
          0xE007F] + list(range(0x206A, 0x2070))
BIDI = [0x061C, 0x200E, 0x200F] + list(range(0x202A, 0x202F)) + list(range(0x2066, 0x206A))


def columns_of(text):
    """A text's cells as pyte keeps them: a wide character in one cell and
    an empty one after it, a combining mark joined to the cell before."""
    cells = []
    for ch in text:
        if unicodedata.combining(ch) and cells:
            cells[-1] = unicodedata.normalize("NFC", cells[-1] + ch)
        elif unicodedata.east_asian_width(ch) in "WF":
            cells += [ch, ""]
        else:
            cells.append(ch)
    return cells


def screen_cells(s, row):
    return [s.cell(c, row).data for c in range(1, s.cols + 1)]


def frame_rows(s):
    """(top, bottom) rows of the frame lines."""
    rows = [r for r in range(1, s.rows + 1) if s.cell(1, r).data == "\u00b7" or s.cell(2, r).data == "\u00b7"]
    return rows[0], rows[-1]


def name_fields(s, columns):
    """The name field (12 cells) of every listed cell between the frames."""
    top, bottom = frame_rows(s)
    fields = []
    for r in range(top + 1, bottom):
        cells = screen_cells(s, r)
        for k in range(columns):
            start = k * (WIDTH[columns] + 1)
            field = cells[start:start + 12]
            if "".join(field).strip():
                fields.append((r, start + 1, field))
    return fields


def assert_separators_under_junctions(s):
    top, bottom = frame_rows(s)
    junctions = [c for c in range(1, s.cols + 1) if s.cell(c, top).data == "\u252c"]
    assert junctions
    for r in range(top + 1, bottom):
        separators = [c for c in range(1, s.cols + 1) if s.cell(c, r).data == "\u2502"]
        assert separators == junctions, (r, s.text())
    assert [c for c in range(1, s.cols + 1) if s.cell(c, bottom).data == "\u2534"] == junctions


@pytest.fixture(scope="module")
def scripts(tmp_path_factory):
    return names_folder(tmp_path_factory.mktemp("scripts"), [name.encode() for name in SCRIPTS])


def test_names_in_their_own_characters_cell_by_cell(scripts):
    folder, env = scripts
    s = run_pty(["/6", "/n"], cwd=folder, env=env)
    assert s.status == 0
    fields = name_fields(s, 6)
    assert sorted("".join(f) for _, _, f in fields) == sorted(SCRIPTS.values())
    by_text = {"".join(field): (row, column, field) for row, column, field in fields}
    for name, shown in SCRIPTS.items():
        row, column, field = by_text[shown]
        assert field == columns_of(shown), name
        ext = name.rpartition(".")[2].upper() if "." in name else ""
        colour = (EXT_FG[ext], 0) if ext in EXT_FG else COLOURS["default_file"]
        assert {s.colours(c, row)[:2] for c in range(column, column + 12)} == {colour}, name
    assert_separators_under_junctions(s)
    assert [ord(c) for c in bytes(s.raw).decode("utf-8") if ord(c) in BIDI + FORMAT] == []


def test_names_on_a_pipe_keep_their_columns(scripts):
    folder, env = scripts
    status, out = run_pipe(["/6", "/n"], cwd=folder, env=env)
    assert status == 0
    lines = out.decode("utf-8").split("\n")
    top = next(k for k, line in enumerate(lines) if "\u252c" in line)
    junctions = [k for k, cell in enumerate(columns_of(lines[top])) if cell == "\u252c"]
    bottom = next(k for k, line in enumerate(lines) if "\u2534" in line)
    body = lines[top + 1:bottom]
    for line in body:
        cells = columns_of(line)
        assert [k for k, cell in enumerate(cells) if cell == "\u2502"] == junctions, line
    # The last cell of a row loses its trailing blanks on a pipe.
    fields = ["".join(columns_of(line)[k * 13:k * 13 + 12]).rstrip() for line in body for k in range(6)]
    assert sorted(f for f in fields if f) == sorted(v.rstrip() for v in SCRIPTS.values())


LONG = [
    "\u9577\u3044\u540d\u524d\u306e\u30d5\u30a1\u30a4\u30eb\u3067\u3059\u306d.txt",
    "\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u044b_\u0438_\u0444\u0430\u0439\u043b\u044b",
    "\ud55c\uad6d\uc5b4\ud30c\uc77c\uc774\ub984.hwp",
    "\U0001f389\U0001f389\U0001f389\U0001f389\U0001f389\U0001f389\U0001f389.md",
    "a\u65e5\u672c\u8a9e\u65e5\u672c\u8a9e\u65e5\u672c\u8a9e",
    "Zdj\u0119cia z wakacji nad morzem.jpeg",
    "e\u0301t\u00e9.\u65e5x",
    "x.\u0434\u043e\u043a\u0443",
    "\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac \u03b1\u03c1\u03c7\u03b5\u03af\u03b1.doc",
    "plain.txt",
    "\u65e5\u672c\u8a9e\u65e5\u672c\u8a9e",  # exactly 12 columns
    "abcdefghij\u65e5",                # 12 columns with the wide character last
    "abcdefghijk\u65e5",               # 13: cut before it
]


@pytest.fixture(scope="module")
def long_names(tmp_path_factory):
    return names_folder(tmp_path_factory.mktemp("long"), [name.encode() for name in LONG])


@pytest.mark.parametrize("columns", [2, 3, 4, 6])
def test_long_names_are_cut_and_every_separator_stands_under_its_junction(long_names, columns):
    folder, env = long_names
    s = run_pty(["/%d" % columns, "/n"], cwd=folder, env=env, cols=80, rows=30)
    assert s.status == 0
    assert_separators_under_junctions(s)
    fields = {"".join(field) for _, _, field in name_fields(s, columns)}
    for shown in ("\u9577\u3044\u540d~  txt", "\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u044b_\u0438~",
                  "\ud55c\uad6d\uc5b4~  hwp", "\U0001f389\U0001f389\U0001f389~  md ", "a\u65e5\u672c\u8a9e\u65e5\u672c~",
                  "\u00e9t\u00e9      \u65e5x", "x        \u0434\u043e\u043a", "\u65e5\u672c\u8a9e\u65e5\u672c\u8a9e",
                  "abcdefghij\u65e5", "abcdefghijk~"):
        assert shown in fields, (shown, sorted(fields))
    assert len(fields) == len(LONG)


# Bad input: every name still in one cell of its row, nothing of it acting
# on the terminal.
BAD = [
    b"\xed\xa0\x80lone", b"\xed\xbf\xbfsurrogate.txt",  # lone surrogates in UTF-8
    "\u0378\U000e0080unassigned".encode(), "\u0301\u0302mark first".encode(), "x.\u0301y".encode(),
    "\u65e5".encode() * 85,                       # 255 bytes of wide characters
    "\u65e5".encode() * 80 + b".txt",
    "a\u202eb\u2066c\u2067d\u2068e\u2069f\u200eg\u200fh\u061ci".encode(),
    "\u2028line\u2029para".encode(), b"\xff\xfe\xc0\x80",
    "".join(chr(c) + "x" for c in FORMAT).encode(),
    ("\u65e5\u200d" * 6).encode(),              # a joiner before each wide character
]


@pytest.mark.parametrize("columns", [2, 6])
def test_bad_names_keep_the_rows_aligned(tmp_path, columns):
    names, env = names_folder(tmp_path, BAD)
    s = run_pty(["/%d" % columns], cwd=names, env=env, rows=30)
    assert s.status == 0
    assert_separators_under_junctions(s)
    assert len(name_fields(s, columns)) == len(BAD)
    assert foreign_control_bytes(s.raw) == [] and c1_controls(s.raw) == []
    assert [c for c in bytes(s.raw).decode("utf-8") if ord(c) in BIDI + FORMAT or 0xD800 <= ord(c) < 0xE000] == []
    assert "\u0378" not in bytes(s.raw).decode("utf-8")


def test_c_locale_shows_names_in_code_page_437(scripts):
    folder, env = scripts
    env = dict(env, LANG="C", LC_ALL="C")
    s = run_pty(["/6", "/n"], cwd=folder, env=env)
    assert s.status == 0
    assert max(bytes(s.raw)) < 128
    fields = sorted("".join(f) for _, _, f in name_fields_ascii(s))
    expected = sorted(shown_in_ascii(name) for name in SCRIPTS)
    assert fields == expected
    status, out = run_pipe(["/6", "/n"], cwd=folder, env=env)
    assert status == 0 and max(out) < 128
    for field in expected:
        assert field.rstrip() in out.decode("ascii")


def shown_in_ascii(name):
    """The 12 columns of a name in an ASCII locale: '?' for every character
    outside ASCII (code page 437's among them), cut as before."""
    text = "".join(ch if 32 <= ord(ch) < 127 else "?" for ch in name)
    stem, dot, ext = text.rpartition(".")
    if not dot:
        stem, ext = text, ""
    if not ext:
        return (stem if len(stem) <= 12 else stem[:11] + "~").ljust(12)
    return "%-8s %-3s" % (stem if len(stem) <= 8 else stem[:7] + "~", ext[:3])


def name_fields_ascii(s):
    """Name fields between the ASCII frame lines ('+' junctions)."""
    rows = [r for r in range(1, s.rows + 1) if s.line(r).startswith(". ..") or s.line(r).startswith(" . ..")]
    top, bottom = rows[0], rows[-1]
    out = []
    for r in range(top + 1, bottom):
        line = s.line(r)
        for k in range(6):
            field = line[k * 13:k * 13 + 12]
            if field.strip():
                out.append((r, k * 13 + 1, field))
    return out


@pytest.mark.parametrize("name,shown", [
    ("\u0424\u043e\u0442\u043e \u65e5\u672c", "\u0424\u043e\u0442\u043e \u65e5\u672c"),
    ("\u65e5\u200d\u672c\ufeff", "\u65e5?\u672c?"),  # format characters of no width
])
def test_header_shows_the_path_in_its_own_characters(scripts, name, shown):
    folder, env = scripts
    inner = folder / name
    inner.mkdir(exist_ok=True)
    make_file(inner / "a.txt")
    s = run_pty([name], cwd=folder, env=env)
    assert s.status == 0
    row = next(r for r in range(1, s.rows + 1) if s.line(r).startswith("Path: "))
    expected = columns_of("Path: C:" + shown + "\\*.*")
    assert screen_cells(s, row)[:len(expected)] == expected
    assert "".join(screen_cells(s, row)[58:66]) == "Volume: "


@pytest.fixture(scope="module")
def cp437_locale(tmp_path_factory):
    """The variables of a locale whose character set is code page 437 itself,
    made with localedef in the scratch folder."""
    folder = tmp_path_factory.mktemp("locales")
    try:
        subprocess.run(["localedef", "-i", "en_US", "-f", "IBM437", str(folder / "en_US.IBM437")],
                       check=True, capture_output=True, timeout=120)
    except (OSError, subprocess.CalledProcessError, subprocess.TimeoutExpired) as e:
        pytest.skip("no code page 437 locale can be made here: %s" % e)
    # The C library keeps a copy of LOCPATH for the life of the process,
    # which the leak checker of a sanitizer build would take for a leak.
    suppressions = folder / "leaks.supp"
    suppressions.write_text("leak:__argz_add_sep\n")
    return {"LOCPATH": str(folder), "LANG": "en_US.IBM437", "LC_ALL": "en_US.IBM437",
            "LSAN_OPTIONS": "suppressions=%s" % suppressions}


# Names whose characters code page 437 has at 128 to 159, which an 8-bit
# terminal takes for C1 controls: 0x9B (¢) is CSI, so "¢2J" would clear the
# screen and "¢6n" make the terminal type a reply. As shown in 12 columns.
C1_NAMES = {
    "\u00a22J": "?2J",
    "a\u00a231;5mRED": "a?31;5mRED",
    "\u00a26n": "?6n",
    "\u00e9t\u00e9.txt": "?t?      txt",
    "\u00c7a.doc": "?a       doc",
    "\u00e1gua.txt": "\u00e1gua     txt",  # á is 160: shown
}


def test_code_page_437_output_sends_no_c1_byte(tmp_path, cp437_locale):
    names, env = names_folder(tmp_path, [name.encode() for name in C1_NAMES])
    env = dict(env, **cp437_locale)
    # No fake clock: the dates play no part, and in a sanitizer build the
    # leak checker, reading symbols at exit for the suppression, would call
    # the fake clock's stat after its destructor has closed its semaphore.
    s = run_pty(["/6", "/n"], cwd=names, env=env, fake_now=None)
    status, out = run_pipe(["/6", "/n"], cwd=names, env=env, fake_now=None)
    assert s.status == status == 0
    for raw in (CSI.sub(b"", bytes(s.raw)), out):
        assert [b for b in raw if 0x80 <= b < 0xA0] == []
        text = raw.decode("cp437")
        assert "\u2500\u252c\u2500" in text  # the frame in code page 437's own bytes
        for shown in C1_NAMES.values():
            assert shown.rstrip() in text, (shown, text)


# Letter case in every script: names in both cases of Cyrillic and Greek,
# accented Latin, and characters without case.
CASES = [
    "\u0401\u043b\u043a\u0430.txt",                                    # Ёлка.txt
    "\u0451\u0436\u0438\u043a",                                        # ёжик
    "\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u044b",          # Документы
    "\u0414\u041e\u041a\u0423\u041c\u0415\u041d\u0422\u0031.txt",      # ДОКУМЕНТ1.txt
    "\u0434\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u0032.txt",      # документ2.txt
    "\u041e\u0447\u0435\u043d\u044c_\u0434\u043b\u0438\u043d\u043d\u043e\u0435",  # Очень_длинное
    "\u0394\u0031", "\u03b4\u0032", "\u03a9", "\u03c9",                # Δ1 δ2 Ω ω
    "\u00e9t\u00e9.doc", "\u65e5\u672c",                               # été.doc 日本
]


def order_key(name):
    """The name order of the listing's rules, told independently: a
    character of code page 437 above ASCII by its code, any other above
    ASCII by its lower-case form (the form's code page 437 code, else its
    code point) unless that form is ASCII, all before ASCII, whose letters
    sort as upper case."""
    stem = name.rpartition(".")[0] if "." in name[1:] else name

    def cp437(ch):
        try:
            code = ch.encode("cp437")[0]
        except UnicodeEncodeError:
            return None
        return code if code >= 128 else None

    def key(ch):
        if ord(ch) < 128:
            return ord(ch.upper())
        lower = ch.lower()
        form = lower if cp437(ch) is None and len(lower) == 1 and ord(lower) >= 128 else ch
        code = cp437(form)
        return (code - 128 if code is not None else 128 + ord(form)) - (1 << 22)

    return [key(ch) for ch in stem]


@pytest.fixture(scope="module")
def cases(tmp_path_factory):
    return names_folder(tmp_path_factory.mktemp("cases"), [name.encode() for name in CASES])


def field_of(name):
    """The 12 columns of a found name: its part before the last dot and the
    extension after it."""
    stem, dot, ext = name.rpartition(".")
    return name_field(stem, ext) if dot else name_field(name, "")


def test_both_cases_sort_together_in_every_script(cases):
    folder, env = cases
    expected = [field_of(name) for name in sorted(CASES, key=order_key)]
    # Both cases of a letter next to each other, code page 437's own
    # characters by their codes (Ω before Δ and δ, ω after them).
    assert [name for name in sorted(CASES, key=order_key)][:6] == [
        "\u00e9t\u00e9.doc", "\u03a9", "\u0394\u0031", "\u03b4\u0032", "\u03c9", "\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u044b"]
    s = run_pty(["/6", "/n"], cwd=folder, env=env)
    assert s.status == 0
    fields = ["".join(field).rstrip() for _, _, field in sorted(name_fields(s, 6), key=lambda f: (f[1], f[0]))]
    assert fields == [f.rstrip() for f in expected]
    status, out = run_pipe(["/6", "/n"], cwd=folder, env=env)
    assert status == 0
    lines = out.decode("utf-8").split("\n")
    top = next(k for k, line in enumerate(lines) if "\u252c" in line)
    body = lines[top + 1:top + 3]
    piped = ["".join(columns_of(line)[k * 13:k * 13 + 12]) for k in range(6) for line in body]
    assert [f.rstrip() for f in piped if f.strip()] == [f.rstrip() for f in expected]


@pytest.mark.parametrize("pattern,names", [
    ("\u0414\u041e\u041a\u0423\u041c\u0415\u041d\u0422*", [CASES[2], CASES[3], CASES[4]]),    # ДОКУМЕНТ*
    ("\u0434\u043e\u043a\u0443\u043c\u0435\u043d\u0442*", [CASES[2], CASES[3], CASES[4]]),    # документ*
    ("\u0451\u043b\u043a\u0430.txt", [CASES[0]]),                                            # ёлка.txt
    ("\u00c9T\u00c9.DOC", [CASES[10]]),                                                      # ÉTÉ.DOC
    ("\u0394?.*", [CASES[6], CASES[7]]),                                                    # Δ?.*
    ("\u03a9", [CASES[8]]),  # the existing Ω as a name: that entry alone, not ω
    ("\u65e5*", [CASES[11]]), (os.fsdecode(b"\xe6\x97\xa5\xff*"), []),                   # no case; a byte not UTF-8
])
def test_patterns_take_both_cases_in_every_script(cases, pattern, names):
    folder, env = cases
    args = ["/6", "/n", pattern]
    expected = [field_of(name).rstrip() for name in names]
    status, out = run_pipe(args, cwd=folder, env=env)
    assert status == 0
    text = out.decode("utf-8")
    if not names:
        assert "No files found." in text
        return
    assert re.search(r"\n +%d files totalling" % len(names), text), text
    for name in names:
        assert field_of(name).rstrip() in text
    s = run_pty(args, cwd=folder, env=env)
    assert s.status == 0
    shown = sorted("".join(field).rstrip() for _, _, field in name_fields(s, 6))
    assert shown == sorted(expected)
