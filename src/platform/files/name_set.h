// What one directory search looks for: the name patterns of its path
// arguments (and the names of existing entries) as one set, tested in one
// pass over the directory; and the comparison of two characters that the
// patterns and the set share.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/ascii.h"
#include "platform/text/letter_case.h"

// Two characters of names (code points; -1 less the byte for a byte that
// is not UTF-8) as the patterns compare them: equal, or equal in their
// lower-case forms. A to Z and a to z without a call.
inline bool same_char(long a, long b) {
    if (a == b) return true;
    // Unequal, a byte that is not UTF-8 (negative) equals nothing of ASCII.
    if (a < 0x80 && b < 0x80) {
        return a >= 0 && b >= 0 && ascii_lower(static_cast<char>(a)) == ascii_lower(static_cast<char>(b));
    }
    return lower_case(a) == lower_case(b);
}

// A name with each character in its lower-case form (a byte that is not
// UTF-8 as itself), into out: two names fold alike exactly when they are
// equal character by character as same_char compares them.
void fold_name(const char* bytes, size_t length, std::string* out);

// Texts found by one lookup whatever their number: a table of open
// addressing (a power of two of slots, at most half of them used), each
// slot the text's hash and its place + 1 in texts, 0 when empty.
struct NameTable {
    std::vector<std::string> texts;
    std::vector<uint64_t> slots;
};

// What a search looks for: names without wildcards by their folded forms,
// the names of existing entries exactly as they stand, and the patterns
// with wildcards, tested in turn.
struct NameSet {
    bool everything = false;  // a pattern that matches every name
    NameTable folded;
    NameTable exact;
    std::vector<std::string> patterns;
};

// Adds a name pattern (the end rules included: "X." stands for the name X
// without a dot), or with as_name an existing entry's name, which stands
// for that entry alone: no wildcards, no end rules, its bytes exactly.
void name_set_add(NameSet* set, std::string_view text, bool as_name);

// Whether the name (zero-ended, length bytes) is in the set; folded is the
// caller's room for its folded form.
bool name_set_matches(const NameSet& set, const char* name, size_t length, std::string* folded);
