// What the console needs to know of each character of a file-system text:
// the columns it takes on a terminal, from the C library's width table in
// a UTF-8 locale, and its code page 437 code.
#pragma once
#include <cstdint>

struct CharInfo {
    // The character's columns: 1, 2 for a wide one (East Asian wide and
    // full-width characters, emoji), 0 for a combining mark (drawn with
    // the character before it), or -1 for one that shows as '?': a control
    // character (C0, DEL, C1), a bidirectional control, a format character
    // of no width (is_zero_width_format), and what the table cannot show
    // (a character it does not know, the line and paragraph separators).
    int8_t width;
    // Its code when code page 437 has it at 128 to 255 (its width then 1),
    // else 0.
    uint8_t cp437;
};

// The information of a code point; code -1 (a byte that is not valid
// UTF-8) and any other value outside Unicode show as '?'.
//
// The table is that of C.UTF-8, else of the user's locale when that is a
// UTF-8 one (every UTF-8 locale of the C library has the same widths),
// read a block of 256 characters at a time as the blocks are first asked
// for, with that locale current on the calling thread only for the read:
// the process's locale stays "C". Without any UTF-8 locale every character
// above ASCII outside code page 437 shows as '?'. For the listing's thread
// alone.
CharInfo char_info(long code);

// U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069: the
// characters that change the direction of the text after them.
bool is_bidi_control(long code);
// The format characters (Unicode category Cf) that the width table gives
// no width: zero-width spaces and joiners, the word joiner and the
// invisible operators, the byte order mark, the interlinear annotation
// characters, the tags and the like. Terminals and multiplexers disagree
// on them (one joins the next character to the last, another draws
// nothing), so they are not drawn as combining marks.
bool is_zero_width_format(long code);
