// Keys from the controlling terminal through a small input buffer, and the
// decoding of what a terminal sends into the PC codes as get_char gives
// them: a character code, or 0 and the scan code of an extended key. The
// scan codes are the keyboard's own; above get_char a key is a Key
// (key_codes.h). The keyboard only reads and decodes: what a hang-up or an
// interruption means is for its caller, get_char.
#pragma once
#include <cstddef>

#include "platform/keyboard/key_codes.h"

// The scan codes of the extended keys; those of the keys the program acts
// on are their key codes' (KEY_UP is extended_key_base + SCAN_UP).
enum : int {
    SCAN_F1 = 59,  // F1 to F5 are 59 to 63
    SCAN_F6 = 64,  // F6 to F10 are 64 to 68
    SCAN_HOME = 71,
    SCAN_UP = KEY_UP - extended_key_base,
    SCAN_PGUP = KEY_PGUP - extended_key_base,
    SCAN_LEFT = KEY_LEFT - extended_key_base,
    SCAN_RIGHT = KEY_RIGHT - extended_key_base,
    SCAN_END = 79,
    SCAN_DOWN = KEY_DOWN - extended_key_base,
    SCAN_PGDN = KEY_PGDN - extended_key_base,
    SCAN_INSERT = 82,
    SCAN_DELETE = 83,
    SCAN_F11 = 133,
    SCAN_F12 = 134,
};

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
