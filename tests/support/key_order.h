// The order of the sort's keys, stated apart from the sort for the tests
// to check it against: two entries by two texts each, a to z taken as A to
// Z and every byte as a signed 8-bit value, a1 against b1, then a2 against
// b2 when which is 1 (by name), else the second pair first. Negative, 0 or
// positive, as strcmp.
#pragma once

inline int compare_key_text(const char* a, const char* b) {
    auto folded = [](char c) { return static_cast<int>(static_cast<signed char>(c >= 'a' && c <= 'z' ? c - 32 : c)); };
    for (;; a++, b++) {
        int x = folded(*a);
        int y = folded(*b);
        if (x != y) return x - y;
        if (x == 0) return 0;
    }
}

inline int compare_two_keys(const char* a1, const char* b1, const char* a2, const char* b2, int which) {
    if (which != 1) return compare_two_keys(a2, b2, a1, b1, 1);
    int result = compare_key_text(a1, b1);
    return result != 0 ? result : compare_key_text(a2, b2);
}
