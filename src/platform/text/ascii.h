// Letter case as the program knows it: only a to z and A to Z have a case.
#pragma once

constexpr char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
