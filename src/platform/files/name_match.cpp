// The program's own name patterns: '*' any run of characters (dots too, or
// none), '?' exactly one character, every other character itself with
// upper and lower case taken as equal in every script (same_char). A
// pattern ending in ".*" also matches a name without a dot by the part
// before ".*"; one ending in a single "." matches only names without a dot.
// A character is one UTF-8 character, or one byte that does not start a
// valid UTF-8 sequence.

#include <cstring>

#include "platform/files/files.h"
#include "platform/files/name_set.h"
#include "platform/text/utf8.h"

namespace {

struct Text {
    const unsigned char* bytes;
    size_t length;
};

struct Char {
    long code;  // -1 less the byte for a byte that is not UTF-8
    int length;
};

Char char_at(const Text& text, size_t at) {
    unsigned char b = text.bytes[at];
    if (b < 0x80) return {b, 1};  // the common case, without the call
    long code;
    int length = utf8_next(text.bytes + at, text.length - at, &code);
    return {code < 0 ? -1 - b : code, length};
}

int char_length(const Text& text, size_t at) { return char_at(text, at).length; }

// Greedy star with one step back to the last star: at most pattern length
// times name length steps, never exponential.
bool match(const Text& pattern, const Text& name) {
    constexpr size_t none = static_cast<size_t>(-1);
    size_t p = 0;
    size_t n = 0;
    size_t star_p = none;
    size_t star_n = 0;
    while (n < name.length) {
        if (p < pattern.length && pattern.bytes[p] == '*') {
            star_p = ++p;
            star_n = n;
            continue;
        }
        if (p < pattern.length) {
            if (pattern.bytes[p] == '?') {
                p++;
                n += static_cast<size_t>(char_length(name, n));
                continue;
            }
            Char pattern_char = char_at(pattern, p);
            Char name_char = char_at(name, n);
            if (same_char(pattern_char.code, name_char.code)) {
                p += static_cast<size_t>(pattern_char.length);
                n += static_cast<size_t>(name_char.length);
                continue;
            }
        }
        if (star_p == none) return false;
        star_n += static_cast<size_t>(char_length(name, star_n));
        n = star_n;
        p = star_p;
    }
    while (p < pattern.length && pattern.bytes[p] == '*') p++;
    return p == pattern.length;
}

bool has_dot(const Text& name) { return std::memchr(name.bytes, '.', name.length) != nullptr; }

bool only_stars(const char* from, const char* to) {
    for (; from != to; from++) {
        if (*from != '*') return false;
    }
    return true;
}

}  // namespace

// One or more stars match any name, the empty one too. So does such a run
// followed by ".*": a name with a dot matches the whole pattern, one
// without by the run alone.
bool pattern_matches_everything(const char* pattern) {
    size_t length = std::strlen(pattern);
    if (length == 0) return false;
    if (only_stars(pattern, pattern + length)) return true;
    return length >= 3 && pattern[length - 2] == '.' && pattern[length - 1] == '*' &&
           only_stars(pattern, pattern + length - 2);
}

bool name_matches(const char* pattern, const char* name) {
    Text p{reinterpret_cast<const unsigned char*>(pattern), std::strlen(pattern)};
    Text n{reinterpret_cast<const unsigned char*>(name), std::strlen(name)};
    if (p.length >= 2 && p.bytes[p.length - 2] == '.' && p.bytes[p.length - 1] == '*') {
        if (match(p, n)) return true;
        return !has_dot(n) && match(Text{p.bytes, p.length - 2}, n);
    }
    // A single trailing dot; "." and ".." themselves stay names.
    if (p.length >= 2 && p.bytes[p.length - 1] == '.' && p.bytes[p.length - 2] != '.') {
        return !has_dot(n) && match(Text{p.bytes, p.length - 1}, n);
    }
    return match(p, n);
}
