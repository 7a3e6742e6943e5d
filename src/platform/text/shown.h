// Texts of the file system (names, paths: bytes, UTF-8 as a rule) as the
// console shows them: one character per cell, wide ones over two.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/text/charset.h"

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

// How many of the characters, from the first, fit in columns; *used
// receives their columns.
size_t chars_in_columns(const ShownChar* chars, size_t count, size_t columns, size_t* used);
