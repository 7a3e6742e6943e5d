// The character set of the output: how each code page 437 code goes out.
#pragma once
#include <cstddef>
#include <cstdint>

enum class Charset { utf8, cp437, ascii };

// The character set that a locale's codeset name calls for.
Charset charset_for_codeset(const char* codeset);

// The locale's character set (LC_CTYPE from the environment, which LC_ALL
// overrides and LANG stands in for); the category is then put back to "C"
// so that letter case stays the program's own.
Charset detect_charset();

// The bytes of each code, 1 to 3 of them, never a control byte.
struct Glyphs {
    char bytes[256][4];
    unsigned char length[256];
    Charset charset;
};

void build_glyphs(Charset charset, Glyphs* glyphs);

// The bytes of count codes, one after the other, from out on; out needs
// room for 4 bytes a code. Returns the end of what was written.
char* encode_glyphs(const Glyphs& glyphs, const unsigned char* codes, size_t count, char* out);

// The bytes of one cell's character (platform/text/shown.h) and of its
// combining marks, from out on; out needs room for max_cell_bytes. A character
// given by its code point goes out in UTF-8, or as '?' in the other sets.
inline constexpr size_t max_cell_bytes = 16;
char* encode_cell(const Glyphs& glyphs, uint32_t ch, const uint32_t* marks, char* out);
