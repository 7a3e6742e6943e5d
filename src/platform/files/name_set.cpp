// The names a search looks for as one set: a name without wildcards is
// found by a hash lookup of its folded form, so that the thousands of
// names a shell hands over for "*.log" cost one lookup per entry read; the
// patterns with wildcards are tested one after the other.
#include "platform/files/name_set.h"

#include "platform/files/files.h"
#include "platform/text/charset.h"
#include "platform/text/utf8.h"

namespace {

bool has_wildcard(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

char ascii_lower(unsigned char b) { return static_cast<char>(b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b); }

// FNV-1a of a folded text, as the table keeps it.
constexpr uint32_t hash_start = 2166136261u;
constexpr uint32_t hash_step(uint32_t hash, char c) { return (hash ^ static_cast<unsigned char>(c)) * 16777619u; }

uint32_t hash_of(const std::string& folded) {
    uint32_t hash = hash_start;
    for (char c : folded) hash = hash_step(hash, c);
    return hash;
}

// The slot of a folded name of this hash (of its length, alike byte by
// byte as same(k) tells), or the empty slot where it would go.
template <typename Same>
size_t slot_of(const NameSet& set, uint32_t hash, Same same) {
    size_t mask = set.slots.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        uint64_t held = set.slots[slot];
        if (held == 0) return slot;
        if (static_cast<uint32_t>(held >> 32) == hash && same(set.names[(held & 0xFFFFFFFF) - 1])) return slot;
    }
}

// Adds a folded name that the set does not hold yet; the table doubles
// before it is half full.
void add_folded(NameSet* set, std::string folded) {
    if (set->slots.empty()) set->slots.assign(16, 0);
    uint32_t hash = hash_of(folded);
    size_t slot = slot_of(*set, hash, [&](const std::string& held) { return held == folded; });
    if (set->slots[slot] != 0) return;
    set->names.push_back(std::move(folded));
    set->slots[slot] = uint64_t{hash} << 32 | set->names.size();
    if (2 * set->names.size() < set->slots.size()) return;
    std::vector<uint64_t> old(set->slots.size() * 2, 0);
    old.swap(set->slots);
    size_t mask = set->slots.size() - 1;
    for (uint64_t held : old) {
        if (held == 0) continue;
        size_t at = (held >> 32) & mask;
        while (set->slots[at] != 0) at = (at + 1) & mask;
        set->slots[at] = held;
    }
}

// Whether a name is one of the set's names: a name of ASCII is folded and
// hashed on the way, the others folded into the room given first.
bool holds_name(const NameSet& set, const char* name, size_t length, std::string* folded) {
    uint32_t hash = hash_start;
    size_t k = 0;
    for (; k < length && static_cast<unsigned char>(name[k]) < 0x80; k++) {
        hash = hash_step(hash, ascii_lower(static_cast<unsigned char>(name[k])));
    }
    if (k == length) {
        size_t slot = slot_of(set, hash, [&](const std::string& held) {
            if (held.size() != length) return false;
            for (size_t j = 0; j < length; j++) {
                if (held[j] != ascii_lower(static_cast<unsigned char>(name[j]))) return false;
            }
            return true;
        });
        return set.slots[slot] != 0;
    }
    fold_name(name, length, folded);
    size_t slot = slot_of(set, hash_of(*folded), [&](const std::string& held) { return held == *folded; });
    return set.slots[slot] != 0;
}

}  // namespace

void fold_name(const char* bytes, size_t length, std::string* out) {
    const auto* text = reinterpret_cast<const unsigned char*>(bytes);
    out->clear();
    for (size_t at = 0; at < length;) {
        unsigned char b = text[at];
        if (b < 0x80) {
            out->push_back(static_cast<char>(b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b));
            at++;
            continue;
        }
        long code;
        at += static_cast<size_t>(utf8_step(text + at, length - at, &code));
        if (code < 0) {
            out->push_back(static_cast<char>(b));
            continue;
        }
        char lower[4];
        out->append(lower, put_utf8(static_cast<char32_t>(lower_case(code)), lower));
    }
}

void name_set_add(NameSet* set, std::string_view text, bool as_name) {
    if (!as_name && has_wildcard(text)) {
        std::string pattern(text);
        if (pattern_matches_everything(pattern.c_str())) {
            set->everything = true;
        } else {
            set->patterns.push_back(std::move(pattern));
        }
        return;
    }
    size_t length = text.size();
    // A single trailing dot: the name before it, which may hold no dot
    // ("." and ".." stay names).
    if (!as_name && length >= 2 && text[length - 1] == '.' && text[length - 2] != '.') {
        length--;
        if (text.find('.') < length) return;  // matches no name
    }
    std::string folded;
    fold_name(text.data(), length, &folded);
    add_folded(set, std::move(folded));
}

bool name_set_matches(const NameSet& set, const char* name, size_t length, std::string* folded) {
    if (set.everything) return true;
    if (!set.names.empty() && holds_name(set, name, length, folded)) return true;
    for (const std::string& pattern : set.patterns) {
        if (name_matches(pattern.c_str(), name)) return true;
    }
    return false;
}
