// Keys from the controlling terminal through a small input buffer.
#pragma once
#include <cstddef>

// The terminal to read keys from (-1: none, get_char then gives 13).
void keyboard_setup(int tty_fd);

// One key code by the rules of get_char (output is flushed by the caller).
int keyboard_get_char();

// Runs after a continue from a stop, from the normal flow of get_char.
void keyboard_on_continue(void (*redraw)());

// Test hook: keys come from these bytes (appended to any still unread)
// instead of the terminal; when they run out get_char gives 13.
void keyboard_feed_for_test(const char* bytes, size_t length);
