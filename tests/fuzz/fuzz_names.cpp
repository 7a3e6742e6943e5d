// The name patterns and the names in code page 437. The input is a pattern
// and a name split at the first zero byte. Matching never crashes nor
// hangs and agrees with a plain table-driven matcher over the same
// characters; "*" and "*.*" match every name; a name without wildcards
// matches itself in either letter case; a pattern that the search takes
// for one matching everything does match the name. A converted name has
// at most 255 characters, none of them a control code, one per character
// of the input.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/files/files.h"
#include "platform/files/names.h"
#include "platform/text/utf8.h"

namespace {

// A text as its characters: one UTF-8 character, or one byte that does not
// start a valid sequence.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    size_t at = 0;
    while (at < text.size()) {
        long code;
        int length = utf8_next(bytes + at, text.size() - at, &code);
        FUZZ_CHECK(length >= 1 && length <= 4 && at + static_cast<size_t>(length) <= text.size());
        out.push_back(text.substr(at, static_cast<size_t>(length)));
        at += static_cast<size_t>(length);
    }
    return out;
}

std::string upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// The core match by dynamic programming over characters already in upper
// case: reach[j] says whether the pattern read so far matches the first j
// characters of the name.
bool reference_match(const std::vector<std::string>& pattern, const std::vector<std::string>& name) {
    std::vector<char> reach(name.size() + 1, 0), next(name.size() + 1, 0);
    reach[0] = 1;
    for (const std::string& p : pattern) {
        std::fill(next.begin(), next.end(), 0);
        for (size_t j = 0; j <= name.size(); j++) {
            if (p == "*") {
                if (reach[j] || (j > 0 && next[j - 1])) next[j] = 1;
            } else if (j > 0 && reach[j - 1] && (p == "?" || p == name[j - 1])) {
                next[j] = 1;
            }
        }
        reach.swap(next);
    }
    return reach[name.size()] != 0;
}

// The end rules: ".*" also takes a name without a dot by what precedes it;
// a single trailing "." takes only names without a dot.
bool reference_matches(const std::string& pattern, const std::string& name) {
    bool dotless = name.find('.') == std::string::npos;
    std::vector<std::string> n = characters(upper(name));
    size_t length = pattern.size();
    if (length >= 2 && pattern.compare(length - 2, 2, ".*") == 0) {
        if (reference_match(characters(upper(pattern)), n)) return true;
        return dotless && reference_match(characters(upper(pattern.substr(0, length - 2))), n);
    }
    if (length >= 2 && pattern[length - 1] == '.' && pattern[length - 2] != '.') {
        return dotless && reference_match(characters(upper(pattern.substr(0, length - 1))), n);
    }
    return reference_match(characters(upper(pattern)), n);
}

bool has_wildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

void check_conversion(const uint8_t* data, size_t size) {
    std::string text = text_to_cp437(reinterpret_cast<const char*>(data), size);
    char record_name[name_capacity + 1];
    std::string name(record_name, convert_name(reinterpret_cast<const char*>(data), size, record_name));
    for (unsigned char c : text) FUZZ_CHECK(c >= 32 && c != 127);
    std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> chars = characters(input);
    FUZZ_CHECK(text.size() == chars.size());
    // A found name is the same conversion cut at its capacity.
    FUZZ_CHECK(name == text.substr(0, name_capacity));
    // A printable ASCII character is itself.
    for (size_t k = 0; k < name.size(); k++) {
        const std::string& c = chars[k];
        if (c.size() == 1 && c[0] >= 32 && c[0] < 127) FUZZ_CHECK(name[k] == c[0]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    check_conversion(data, size);

    const char* text = reinterpret_cast<const char*>(data);
    const char* split = static_cast<const char*>(std::memchr(text, 0, size));
    std::string pattern(text, split ? static_cast<size_t>(split - text) : size);
    std::string name;
    if (split) {
        const char* rest = split + 1;
        size_t left = size - pattern.size() - 1;
        const char* end = static_cast<const char*>(std::memchr(rest, 0, left));
        name.assign(rest, end ? static_cast<size_t>(end - rest) : left);
    }

    bool matched = name_matches(pattern.c_str(), name.c_str());
    FUZZ_CHECK(matched == reference_matches(pattern, name));
    if (pattern_matches_everything(pattern.c_str())) FUZZ_CHECK(matched);
    FUZZ_CHECK(name_matches("*", name.c_str()));
    FUZZ_CHECK(name_matches("*.*", name.c_str()));
    // A name without wildcards is compared as a name (a single trailing dot
    // keeps its own rule: only names without a dot).
    for (const std::string& plain : {pattern, name}) {
        if (has_wildcard(plain)) continue;
        size_t n = plain.size();
        if (n >= 2 && plain[n - 1] == '.' && plain[n - 2] != '.') continue;
        FUZZ_CHECK(name_matches(plain.c_str(), plain.c_str()));
        FUZZ_CHECK(name_matches(upper(plain).c_str(), plain.c_str()));
        FUZZ_CHECK(name_matches(plain.c_str(), upper(plain).c_str()));
    }
    return 0;
}
