// Keys from the controlling terminal through a small input buffer, and the
// decoding of what a terminal sends into the PC key codes. The keyboard
// only reads and decodes: what a hang-up or an interruption means is for
// its caller, get_char.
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

// The terminal to read keys from (-1: none, every key is then Enter).
void keyboard_setup(int tty_fd);

enum class KeyRead {
    key,          // a key code by the rules of get_char
    interrupted,  // a signal came first; what was read so far is kept
    hang_up,      // the terminal is gone: nothing more will come
};

// The next key code into *code, waiting for it.
KeyRead keyboard_read(int* code);
