// The PC key codes: the character codes of the keys the program acts on,
// the scan codes that get_char gives after a 0 for an extended key, and the
// codes of the configuration screens' read_key (300 plus the scan code).
#pragma once

enum : int {
    KEY_BACKSPACE = 8,
    KEY_ENTER = 13,
    KEY_ESC = 27,
    KEY_SPACE = 32,
};

enum : int {
    SCAN_F1 = 59,  // F1 to F5 are 59 to 63
    SCAN_F6 = 64,  // F6 to F10 are 64 to 68
    SCAN_HOME = 71,
    SCAN_UP = 72,
    SCAN_PGUP = 73,
    SCAN_LEFT = 75,
    SCAN_RIGHT = 77,
    SCAN_END = 79,
    SCAN_DOWN = 80,
    SCAN_PGDN = 81,
    SCAN_INSERT = 82,
    SCAN_DELETE = 83,
    SCAN_F11 = 133,
    SCAN_F12 = 134,
};

// What read_key gives for an extended key: this base plus its scan code,
// so that no code of an extended key equals a character code.
inline constexpr int extended_key_base = 300;

enum : int {
    KEY_UP = extended_key_base + SCAN_UP,
    KEY_PGUP = extended_key_base + SCAN_PGUP,
    KEY_LEFT = extended_key_base + SCAN_LEFT,
    KEY_RIGHT = extended_key_base + SCAN_RIGHT,
    KEY_DOWN = extended_key_base + SCAN_DOWN,
    KEY_PGDN = extended_key_base + SCAN_PGDN,
};
