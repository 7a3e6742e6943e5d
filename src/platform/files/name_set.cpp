// The names a search looks for as one set: a name without wildcards is
// found by a hash lookup of its folded form, so that the thousands of
// names a shell hands over for "*.log" cost one lookup per entry read; the
// patterns with wildcards are tested one after the other.
#include "platform/files/name_set.h"

#include "platform/files/files.h"
#include "platform/text/charset.h"
#include "platform/text/utf8.h"

namespace {

bool has_wildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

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

void name_set_add(NameSet* set, const std::string& text, bool as_name) {
    if (!as_name && pattern_matches_everything(text.c_str())) {
        set->everything = true;
        return;
    }
    if (!as_name && has_wildcard(text)) {
        set->patterns.push_back(text);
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
    set->names.insert(std::move(folded));
}

bool name_set_matches(const NameSet& set, const char* name, size_t length, std::string* folded) {
    if (set.everything) return true;
    if (!set.names.empty()) {
        fold_name(name, length, folded);
        if (set.names.count(*folded) != 0) return true;
    }
    for (const std::string& pattern : set.patterns) {
        if (name_matches(pattern.c_str(), name)) return true;
    }
    return false;
}
