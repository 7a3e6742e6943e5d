// The one encoding of keys above the keyboard (Key): the character code of
// an ordinary key, or extended_key_base plus the scan code of an extended
// key, so that no extended key's code equals a character code.
#pragma once

using Key = int;

inline constexpr Key extended_key_base = 300;

enum : Key {
    KEY_BACKSPACE = 8,
    KEY_ENTER = 13,
    KEY_ESC = 27,
    KEY_SPACE = 32,
    KEY_UP = extended_key_base + 72,
    KEY_PGUP = extended_key_base + 73,
    KEY_LEFT = extended_key_base + 75,
    KEY_RIGHT = extended_key_base + 77,
    KEY_DOWN = extended_key_base + 80,
    KEY_PGDN = extended_key_base + 81,
};
