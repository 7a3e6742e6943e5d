// What tests can replace in the keyboard: the terminal the keys come from.
#pragma once
#include <cstddef>

// Keys come from these bytes (appended to any still unread) instead of the
// terminal; when they run out every key is Enter.
void keyboard_feed_for_test(const char* bytes, size_t length);
