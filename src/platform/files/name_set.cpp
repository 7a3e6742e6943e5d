// The names a search looks for as one set: an existing entry's name is
// found by a hash lookup of its bytes, so that the thousands of names a
// shell hands over for "*.log" cost one lookup per entry read; a name
// without wildcards that names no entry by a lookup of its folded form;
// the patterns with wildcards are tested one after the other.
#include "platform/files/name_set.h"

#include "platform/files/files.h"
#include "platform/text/ascii.h"
#include "platform/text/charset.h"
#include "platform/text/utf8.h"

namespace {

bool has_wildcard(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

// FNV-1a of a text, as the tables keep it.
constexpr uint32_t hash_start = 2166136261u;
constexpr uint32_t hash_step(uint32_t hash, char c) { return (hash ^ static_cast<unsigned char>(c)) * 16777619u; }

uint32_t hash_of(std::string_view text) {
    uint32_t hash = hash_start;
    for (char c : text) hash = hash_step(hash, c);
    return hash;
}

// The slot of a text of this hash (alike byte by byte as same(k) tells), or
// the empty slot where it would go.
template <typename Same>
size_t slot_of(const NameTable& table, uint32_t hash, Same same) {
    size_t mask = table.slots.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        uint64_t held = table.slots[slot];
        if (held == 0) return slot;
        if (static_cast<uint32_t>(held >> 32) == hash && same(table.texts[(held & 0xFFFFFFFF) - 1])) return slot;
    }
}

bool holds(const NameTable& table, std::string_view text) {
    if (table.texts.empty()) return false;
    size_t slot = slot_of(table, hash_of(text), [&](const std::string& held) { return held == text; });
    return table.slots[slot] != 0;
}

// Adds a text that the table does not hold yet; the table doubles before
// it is half full.
void add(NameTable* table, std::string text) {
    if (table->slots.empty()) table->slots.assign(16, 0);
    uint32_t hash = hash_of(text);
    size_t slot = slot_of(*table, hash, [&](const std::string& held) { return held == text; });
    if (table->slots[slot] != 0) return;
    table->texts.push_back(std::move(text));
    table->slots[slot] = uint64_t{hash} << 32 | table->texts.size();
    if (2 * table->texts.size() < table->slots.size()) return;
    std::vector<uint64_t> old(table->slots.size() * 2, 0);
    old.swap(table->slots);
    size_t mask = table->slots.size() - 1;
    for (uint64_t held : old) {
        if (held == 0) continue;
        size_t at = (held >> 32) & mask;
        while (table->slots[at] != 0) at = (at + 1) & mask;
        table->slots[at] = held;
    }
}

// Whether a name is one of the folded names: a name of ASCII is folded and
// hashed on the way, the others folded into the room given first.
bool holds_folded(const NameTable& table, const char* name, size_t length, std::string* folded) {
    uint32_t hash = hash_start;
    size_t k = 0;
    for (; k < length && static_cast<unsigned char>(name[k]) < 0x80; k++) {
        hash = hash_step(hash, ascii_lower(name[k]));
    }
    if (k == length) {
        size_t slot = slot_of(table, hash, [&](const std::string& held) {
            if (held.size() != length) return false;
            for (size_t j = 0; j < length; j++) {
                if (held[j] != ascii_lower(name[j])) return false;
            }
            return true;
        });
        return table.slots[slot] != 0;
    }
    fold_name(name, length, folded);
    return holds(table, *folded);
}

}  // namespace

void fold_name(const char* bytes, size_t length, std::string* out) {
    const auto* text = reinterpret_cast<const unsigned char*>(bytes);
    out->clear();
    for (size_t at = 0; at < length;) {
        unsigned char b = text[at];
        if (b < 0x80) {
            out->push_back(ascii_lower(static_cast<char>(b)));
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
    if (as_name) {
        add(&set->exact, std::string(text));
        return;
    }
    if (has_wildcard(text)) {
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
    if (length >= 2 && text[length - 1] == '.' && text[length - 2] != '.') {
        length--;
        if (text.find('.') < length) return;  // matches no name
    }
    std::string folded;
    fold_name(text.data(), length, &folded);
    add(&set->folded, std::move(folded));
}

bool name_set_matches(const NameSet& set, const char* name, size_t length, std::string* folded) {
    if (set.everything) return true;
    if (holds(set.exact, std::string_view(name, length))) return true;
    if (!set.folded.texts.empty() && holds_folded(set.folded, name, length, folded)) return true;
    for (const std::string& pattern : set.patterns) {
        if (name_matches(pattern.c_str(), name)) return true;
    }
    return false;
}
