// File-system names turned into code page 437, into a fixed buffer (the
// find record's) without building a string.
#pragma once
#include <cstddef>

inline constexpr size_t name_capacity = 255;

// Writes at most name_capacity characters and a terminating zero to out
// (name_capacity + 1 bytes); returns the number of characters written.
size_t convert_name(const char* bytes, size_t length, char* out);
