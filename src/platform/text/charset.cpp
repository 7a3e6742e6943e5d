// Output character sets: UTF-8 with the whole code page 437 table, raw code
// page 437 bytes, or ASCII look-alikes, chosen from the locale.
#include "platform/text/charset.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <string>

#include "platform/text/ascii.h"
#include "platform/text/cp437.h"

namespace {

bool is_control(int code) { return code < 32 || code == 127; }

char ascii_look_alike(int code) {
    if (code >= 32 && code < 127) return static_cast<char>(code);
    switch (code) {
    case 196:
    case 205: return '-';  // horizontal lines
    case 179:
    case 186: return '|';  // vertical lines
    case 250:
    case 249: return '.';  // centred dots
    case 223: return '#';  // upper half block
    default: break;
    }
    // The corners and junctions of the box-drawing range.
    if (code >= 180 && code <= 218) return '+';
    return '?';
}

void set_utf8(Glyphs* glyphs, int code, char32_t c) {
    char* out = glyphs->bytes[code];
    char* end = put_utf8(c, out);
    *end = 0;
    glyphs->length[code] = static_cast<unsigned char>(end - out);
}

void set_byte(Glyphs* glyphs, int code, char c) {
    glyphs->bytes[code][0] = c;
    glyphs->bytes[code][1] = 0;
    glyphs->length[code] = 1;
}

}  // namespace

Charset charset_for_codeset(const char* codeset) {
    std::string name;
    for (const char* p = codeset ? codeset : ""; *p; p++) {
        if (*p == '-' || *p == '_') continue;
        name += ascii_upper(*p);
    }
    if (name == "UTF8") return Charset::utf8;
    if (name == "CP437" || name == "IBM437" || name == "437" || name == "CSPC8CODEPAGE437") return Charset::cp437;
    return Charset::ascii;
}

// Only the character set category is read: the others (messages, time,
// numbers, collation and the rest) are never used, and each is a file to
// load at start-up.
Charset detect_charset() {
    Charset charset = Charset::ascii;
    if (std::setlocale(LC_CTYPE, "") != nullptr) charset = charset_for_codeset(nl_langinfo(CODESET));
    std::setlocale(LC_CTYPE, "C");
    return charset;
}

void build_glyphs(Charset charset, Glyphs* glyphs) {
    glyphs->charset = charset;
    for (int code = 0; code < 256; code++) {
        switch (charset) {
        case Charset::utf8:
            // Every code drawn as its glyph; the table gives 0 as a blank.
            set_utf8(glyphs, code, cp437_to_unicode[code]);
            break;
        case Charset::cp437:
            // The raw byte, but a control byte never reaches the terminal.
            set_byte(glyphs, code, is_control(code) ? '?' : static_cast<char>(code));
            break;
        case Charset::ascii: set_byte(glyphs, code, ascii_look_alike(code)); break;
        }
    }
}

// Each code's four bytes are copied whole (the unused ones are zeros) and
// the end moves on by its length: no loop within a code.
char* encode_glyphs(const Glyphs& glyphs, const unsigned char* codes, size_t count, char* out) {
    for (size_t k = 0; k < count; k++) {
        unsigned char c = codes[k];
        std::memcpy(out, glyphs.bytes[c], 4);
        out += glyphs.length[c];
    }
    return out;
}
