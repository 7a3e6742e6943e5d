// What tests can replace in the keyboard: the terminal the keys come from,
// and the limit of the wait for the rest of a key.
#pragma once
#include <cstddef>

// Keys come from these bytes (appended to any still unread) instead of the
// terminal; when they run out every key is Enter.
void keyboard_feed_for_test(const char* bytes, size_t length);
// With unlimited, the rest of a key that may go on (an Esc sequence split
// across reads) is waited for as long as it takes instead of 50 ms.
void keyboard_wait_for_rest_for_test(bool unlimited);
