// Decoding of what a terminal sends into the PC key codes.
#pragma once
#include <cstddef>

struct KeyCode {
    int code;  // character code; 0 for an extended key; -1 when ignored
    int scan;  // scan code of an extended key
};

// Decodes the first key of bytes[0..length). Returns the bytes consumed;
// 0 only when more bytes are needed to decide and at_end is false. When
// at_end is true, every call consumes at least one byte.
size_t decode_key(const unsigned char* bytes, size_t length, bool at_end, KeyCode* key);
