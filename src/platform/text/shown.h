// Texts of the file system (names, paths: bytes, UTF-8 as a rule) as the
// console shows them: one character per cell, wide ones over two.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/text/charset.h"
#include "platform/text/width.h"

// One character as the console shows it (its cell character, as
// platform/text/charset.h codes them), with the combining marks drawn
// with it (the first two; 0 for none) and its columns, 1 or 2.
struct ShownChar {
    uint32_t ch;
    uint32_t marks[2];
    uint8_t width;
};

// The characters of a text as a console of the character set shows them.
// In UTF-8 every character shows as itself with its width (char_info):
// one that code page 437 has at 32 to 126 or 128 to 255 as that code, any
// other by its code point, and a combining mark with the character before
// it. Each byte that is not valid UTF-8, each control character, each
// bidirectional control, each format character of no width, each
// character the width table cannot show and a combining mark with no
// character before it shows as '?'. In the other character sets every
// character shows as its code page 437 code or as '?', one column each;
// where the output is code page 437 itself, a code from 128 to 159 (a C1
// control to an 8-bit terminal) shows as '?' too. out needs room for
// length characters; returns how many there are. With columns given, the
// text ends after the first character that reaches beyond that many
// columns: enough to tell what of it fits there.
size_t show_text(const char* bytes, size_t length, Charset charset, ShownChar* out, size_t columns = SIZE_MAX);

// How a character above ASCII shows in a UTF-8 console, by its
// information: as its code page 437 code, as itself, as a combining mark
// joined to the character before it, or as '?' (a control, a
// bidirectional control, a format character of no width, what the width
// table cannot show, and a mark with no character before it in its
// text). The rule of show_text, and of the name order, in which what
// shows as '?' sorts as '?'.
enum class ShownAs { code, itself, mark, question };
ShownAs shown_as(const CharInfo& info, bool after_a_character);

// How many of the characters, from the first, fit in columns; *used
// receives their columns.
size_t chars_in_columns(const ShownChar* chars, size_t count, size_t columns, size_t* used);

// The cut of a text too wide for its field of columns, marked with '~':
// the characters at its start (cut_keeping_start: the whole characters
// that fit in columns - 1, then '~' in place of the next, so chars needs
// room for one more) or at its end (cut_keeping_end: '~' in place of the
// character before the whole characters at the end that fit in columns -
// 1; returns where the shown characters begin). The text shows whole when
// it fits. *used receives the columns shown.
size_t cut_keeping_start(ShownChar* chars, size_t count, size_t columns, size_t* used);
size_t cut_keeping_end(ShownChar* chars, size_t count, size_t columns, size_t* used);
// The same cut of a text of one column a character (plain ASCII): how many
// of its length characters show before the '~' that follows them when
// *cut is set.
inline size_t plain_cut_keeping_start(size_t length, size_t columns, bool* cut) {
    *cut = length > columns && columns > 0;
    return *cut ? columns - 1 : length;
}

// What of a text shows in a field: all of it when it fits in columns;
// else, cut keeping its start or its end, what fits of it in cut_columns
// (at most columns) with '~' (cut_keeping_start, cut_keeping_end); or, not
// cut, the whole characters at its start that fit in columns.
enum class TextCut { none, keep_start, keep_end };
struct TextField {
    size_t columns = SIZE_MAX;
    size_t cut_columns = SIZE_MAX;
    TextCut cut = TextCut::none;
};
// The characters of chars that the field shows: [*first, returned end),
// chars having room for one more; *used receives their columns.
size_t fit_in_field(ShownChar* chars, size_t count, const TextField& field, size_t* first, size_t* used);
