// Keys from the controlling terminal through a small input buffer. The
// keyboard only reads and decodes: what a hang-up or an interruption means
// is for its caller, get_char.
#pragma once
#include <cstddef>

// The terminal to read keys from (-1: none, every key is then Enter).
void keyboard_setup(int tty_fd);

enum class KeyRead {
    key,          // a key code by the rules of get_char
    interrupted,  // a signal came first; what was read so far is kept
    hang_up,      // the terminal is gone: nothing more will come
};

// The next key code into *code, waiting for it.
KeyRead keyboard_read(int* code);

// Test hook: keys come from these bytes (appended to any still unread)
// instead of the terminal; when they run out every key is Enter.
void keyboard_feed_for_test(const char* bytes, size_t length);
