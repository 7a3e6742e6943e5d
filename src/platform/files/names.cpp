// File-system names (bytes, read as UTF-8) in code page 437: a character
// that code page 437 holds at 32..126 or 128..255 becomes that code; every
// other character, every control character and every byte that is not
// valid UTF-8 becomes '?'. So no name can reach the terminal as a control.
#include "platform/files/names.h"

#include "platform/files/files.h"
#include "platform/text/cp437.h"
#include "platform/text/utf8.h"

namespace {

char shown_code(long code) {
    if (code >= 0x20 && code < 0x7F) return static_cast<char>(code);
    if (code < 0xA0) return '?';  // invalid bytes, C0 and C1 controls, DEL
    int cp437 = unicode_to_cp437(static_cast<char32_t>(code));
    if (cp437 < 128) return '?';  // none, or one of the glyphs kept at 1..31 and 127
    return static_cast<char>(cp437);
}

// Decodes from at, with count characters already in out.
size_t convert_from(const unsigned char* text, size_t length, size_t at, size_t count, char* out) {
    while (at < length && count < name_capacity) {
        long code;
        at += static_cast<size_t>(utf8_next(text + at, length - at, &code));
        out[count++] = shown_code(code);
    }
    out[count] = '\0';
    return count;
}

}  // namespace

// Bytes below 128 are characters of one byte each: they are copied (a
// control byte as '?') until the first byte that needs decoding.
size_t convert_name(const char* bytes, size_t length, char* out) {
    const auto* text = reinterpret_cast<const unsigned char*>(bytes);
    size_t limit = length < name_capacity ? length : name_capacity;
    size_t at = 0;
    for (; at < limit; at++) {
        unsigned char c = text[at];
        if (c >= 0x80) break;
        out[at] = c >= 0x20 && c != 0x7F ? static_cast<char>(c) : '?';
    }
    return convert_from(text, length, at, at, out);
}

std::string text_to_cp437(const char* bytes, size_t length) {
    const auto* text = reinterpret_cast<const unsigned char*>(bytes);
    std::string out;
    out.reserve(length);
    for (size_t at = 0; at < length;) {
        long code;
        at += static_cast<size_t>(utf8_next(text + at, length - at, &code));
        out += shown_code(code);
    }
    return out;
}
