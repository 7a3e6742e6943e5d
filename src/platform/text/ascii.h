// Letter case of ASCII, a to z and A to Z: the switch letters, the drive
// letter, the extension table, the key bytes of the name order and the
// folded names of a search (the other scripts' letter case is
// platform/text/letter_case.h).
#pragma once

constexpr char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
