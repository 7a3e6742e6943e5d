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
