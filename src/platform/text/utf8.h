// UTF-8 decoding for the platform layer: one character at a time, with a
// byte that does not start a valid sequence taken as a character of its own.
#pragma once
#include <cstddef>

// Length in bytes (1 to 4) of the character at text, which has at least one
// byte of `remaining`. *code receives the character, or -1 when the byte
// does not start a valid sequence (its length is then 1). Overlong forms,
// surrogates and values above U+10FFFF are not valid. When the bytes end
// inside a sequence that is valid so far, *incomplete (if given) is set:
// more bytes may make it a character.
int utf8_next(const unsigned char* text, size_t remaining, long* code, bool* incomplete = nullptr);

// utf8_next with the most common characters of two and three bytes
// decoded in line: those whose second byte may be any continuation byte.
inline int utf8_step(const unsigned char* text, size_t remaining, long* code) {
    unsigned char b = text[0];
    if (b >= 0xC2 && b <= 0xDF && remaining >= 2 && (text[1] & 0xC0) == 0x80) {
        *code = (b & 0x1F) << 6 | (text[1] & 0x3F);
        return 2;
    }
    if (b >= 0xE1 && b <= 0xEF && b != 0xED && remaining >= 3 && (text[1] & 0xC0) == 0x80 && (text[2] & 0xC0) == 0x80) {
        *code = (b & 0x0F) << 12 | (text[1] & 0x3F) << 6 | (text[2] & 0x3F);
        return 3;
    }
    return utf8_next(text, remaining, code);
}
