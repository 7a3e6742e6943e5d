// The character set of the output: how each code page 437 code, and each
// cell's character, goes out.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

enum class Charset { utf8, cp437, ascii };

// A cell's character: a code page 437 code (0 to 255), or a character
// that code page 437 lacks, as cell_unicode with its code point.
inline constexpr uint32_t cell_unicode = uint32_t{1} << 21;
inline constexpr uint32_t cell_code_point_mask = cell_unicode - 1;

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

// The UTF-8 bytes of a code point from out on; returns their end.
inline char* put_utf8(char32_t c, char* out) {
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (c >> 18));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// The bytes of one cell's character and of its
// combining marks, from out on; out needs room for max_cell_bytes. A
// character given by its code point goes out in UTF-8, or as '?' in the
// other sets. In line: the presenters write one for every such cell.
inline constexpr size_t max_cell_bytes = 16;
inline char* encode_cell(const Glyphs& glyphs, uint32_t ch, const uint32_t* marks, char* out) {
    if (ch < 256) {
        std::memcpy(out, glyphs.bytes[ch], 4);
        out += glyphs.length[ch];
    } else if (glyphs.charset != Charset::utf8) {
        *out++ = '?';
        return out;
    } else {
        out = put_utf8(ch & cell_code_point_mask, out);
    }
    if (glyphs.charset != Charset::utf8) return out;
    for (int k = 0; k < 2 && marks[k] != 0; k++) out = put_utf8(marks[k], out);
    return out;
}
