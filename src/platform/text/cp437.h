// Code page 437: the Unicode character of each of its 256 codes, and back.
#pragma once
#include <cstdint>

extern const char32_t cp437_to_unicode[256];

// The code page 437 code of a Unicode character, or -1 when it has none.
// Codes 0 to 31 and 127 are given for their graphics too.
int unicode_to_cp437(char32_t c);
