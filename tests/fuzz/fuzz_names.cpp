// The name patterns, and names as the console shows them and as the
// listing sorts them. The input is a pattern and a name split at the first
// zero byte. Matching never crashes nor hangs and agrees with a plain
// table-driven matcher over the same characters in their lower-case forms
// (the C library's mapping), and so does the search's set of the pattern
// (the pattern as a name: the same characters); "*" and "*.*" match every
// name; a name without wildcards matches itself in either letter case; a
// pattern that the search takes for one matching everything does match
// the name. Shown in any character set, a text gives cells of any
// character but never a control, a bidirectional control or a format
// character of no width, one per character but for the combining marks in
// UTF-8, a printable ASCII character as itself, and in code page 437
// output no code from 128 to 159 (C1 controls to an 8-bit terminal); cut
// to some columns it is the start of the whole.
// Order texts hold no zero and put the two texts in the order of their
// characters that the listing's rules give.
#include <locale.h>

#include <cstdint>
#include <cstring>
#include <cwctype>
#include <string>
#include <vector>

#include "../support/key_order.h"
#include "fuzz_support.h"
#include "listing/entry.h"
#include "platform/files/files.h"
#include "platform/files/name_set.h"
#include "platform/text/charset.h"
#include "platform/text/names.h"
#include "platform/text/shown.h"
#include "platform/text/utf8.h"
#include "platform/text/width.h"

namespace {

// The simple lower-case mapping of the C library's own C.UTF-8, asked
// directly.
long reference_lower(long code) {
    static const locale_t table = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    if (code < 0 || code > 0x10FFFF || table == nullptr) return code;
    return static_cast<long>(towlower_l(static_cast<wint_t>(code), table));
}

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

// Each character in its lower-case form, a byte that is not UTF-8 as it is.
std::vector<std::string> lowered(const std::string& text) {
    std::vector<std::string> out = characters(text);
    for (std::string& c : out) {
        long code;
        utf8_next(reinterpret_cast<const unsigned char*>(c.data()), c.size(), &code);
        if (code < 0) continue;
        char bytes[4];
        c.assign(bytes, put_utf8(static_cast<char32_t>(reference_lower(code)), bytes));
    }
    return out;
}

// The core match by dynamic programming over characters already in lower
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
    std::vector<std::string> n = lowered(name);
    size_t length = pattern.size();
    if (length >= 2 && pattern.compare(length - 2, 2, ".*") == 0) {
        if (reference_match(lowered(pattern), n)) return true;
        return dotless && reference_match(lowered(pattern.substr(0, length - 2)), n);
    }
    if (length >= 2 && pattern[length - 1] == '.' && pattern[length - 2] != '.') {
        return dotless && reference_match(lowered(pattern.substr(0, length - 1)), n);
    }
    return reference_match(lowered(pattern), n);
}

// The format characters of no width that terminals treat differently,
// stated apart from the program's table: none may reach a cell or a mark.
bool is_listed_format_character(long code) {
    return (code >= 0x200B && code <= 0x200F) || (code >= 0x2060 && code <= 0x2064) ||
           (code >= 0x2066 && code <= 0x206F) || code == 0xFEFF || (code >= 0xFFF9 && code <= 0xFFFB) ||
           code == 0xE0001 || (code >= 0xE0020 && code <= 0xE007F);
}

bool has_wildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

// A character of code page 437 at 128 to 255 (r its code less 128) sorts
// before any other above ASCII, which sorts as its lower-case form when
// that is not ASCII (by the form's code page 437 code, else by its code
// point), all before the end of a text, which sorts before every ASCII
// character (a to z as A to Z); what shows as '?' sorts as '?'. The order
// of two texts by these keys.
int reference_order(const std::string& a, const std::string& b) {
    auto keys = [](const std::string& text) {
        std::vector<long> out;
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
        for (size_t at = 0; at < text.size();) {
            long code;
            bool first = at == 0;
            at += static_cast<size_t>(utf8_next(bytes + at, text.size() - at, &code));
            CharInfo info = char_info(code);
            if (code >= 0x20 && code < 0x7F) {
                out.push_back(code >= 'a' && code <= 'z' ? code - 32 : code);
            } else if (info.cp437 != 0) {
                out.push_back(info.cp437 - 128 - (1L << 22));
            } else if (info.width < 0 || (info.width == 0 && first)) {
                out.push_back('?');
            } else {
                long lower = reference_lower(code);
                if (lower < 0x80) lower = code;
                int cp437 = char_info(lower).cp437;
                out.push_back((cp437 != 0 ? cp437 - 128 : 128 + lower) - (1L << 22));
            }
        }
        out.push_back(0);
        return out;
    };
    std::vector<long> x = keys(a), y = keys(b);
    for (size_t k = 0;; k++) {
        if (x[k] != y[k]) return x[k] < y[k] ? -1 : 1;
        if (x[k] == 0) return 0;
    }
}

std::string order_of(const std::string& text) {
    std::string out(order_text_room(text.size()), 'x');
    size_t length = order_text(text.data(), text.size(), out.data());
    FUZZ_CHECK(length < out.size() && out[length] == '\0' && std::strlen(out.c_str()) == length);
    out.resize(length);
    return out;
}

void check_shown(const std::string& text, Charset charset) {
    std::vector<std::string> chars = characters(text);
    std::vector<ShownChar> shown(text.size() + 1);
    size_t count = show_text(text.data(), text.size(), charset, shown.data());
    FUZZ_CHECK(count <= chars.size());
    if (charset != Charset::utf8) FUZZ_CHECK(count == chars.size());
    for (size_t k = 0; k < count; k++) {
        const ShownChar& c = shown[k];
        FUZZ_CHECK(c.width == 1 || (c.width == 2 && charset == Charset::utf8));
        if (c.ch < 256) {
            FUZZ_CHECK(c.ch >= 32 && c.ch != 127 && c.width == 1);
            FUZZ_CHECK(charset != Charset::cp437 || c.ch < 128 || c.ch >= 160);
        } else {
            FUZZ_CHECK((c.ch & cell_unicode) && charset == Charset::utf8);
            long code = c.ch & cell_code_point_mask;
            FUZZ_CHECK(code >= 0xA0 && code <= 0x10FFFF && !is_bidi_control(code) && !is_listed_format_character(code));
            FUZZ_CHECK(!(code >= 0xD800 && code < 0xE000) && char_info(code).width == c.width);
        }
        for (uint32_t mark : c.marks) {
            if (mark == 0) continue;
            FUZZ_CHECK(charset == Charset::utf8 && char_info(mark).width == 0 && !is_bidi_control(mark) &&
                       !is_listed_format_character(mark));
        }
    }
    // A printable ASCII character is itself, at its place when all before
    // it are single characters.
    for (size_t k = 0; k < count && k < chars.size() && chars[k].size() == 1; k++) {
        unsigned char b = static_cast<unsigned char>(chars[k][0]);
        if (b >= 32 && b < 127) FUZZ_CHECK(shown[k].ch == b);
    }
    // Cut to some columns: the start of the whole, reaching beyond them
    // only by its last character, and what fits in them is what fits of
    // the whole.
    for (size_t columns : {size_t{0}, size_t{3}, size_t{7}, size_t{12}}) {
        std::vector<ShownChar> cut(text.size() + 1);
        size_t cut_count = show_text(text.data(), text.size(), charset, cut.data(), columns);
        FUZZ_CHECK(cut_count <= count);
        for (size_t k = 0; k < cut_count; k++) FUZZ_CHECK(cut[k].ch == shown[k].ch && cut[k].width == shown[k].width);
        size_t used_cut, used_whole;
        size_t fit_cut = chars_in_columns(cut.data(), cut_count, columns, &used_cut);
        size_t fit_whole = chars_in_columns(shown.data(), count, columns, &used_whole);
        FUZZ_CHECK(fit_cut == fit_whole && used_cut == used_whole && used_whole <= columns);
        FUZZ_CHECK(cut_count == count || fit_cut < cut_count);
    }
}

void check_texts(const std::string& a, const std::string& b) {
    for (Charset charset : {Charset::utf8, Charset::cp437, Charset::ascii}) check_shown(a, charset);
    std::string order_a = order_of(a);
    std::string order_b = order_of(b);
    if (is_plain_text(a.data(), a.size())) FUZZ_CHECK(order_a == a);
    int order = compare_two_keys(order_a.c_str(), order_b.c_str(), "", "", 1);
    FUZZ_CHECK((order > 0) - (order < 0) == reference_order(a, b));
    // The extension table's codes: every character one of code page 437,
    // each its code as an ASCII console keeps it for its look-alike.
    char codes[16];
    int count = cp437_codes(a.data(), a.size(), codes, sizeof codes);
    if (count >= 0) {
        std::vector<ShownChar> shown(a.size() + 1);
        FUZZ_CHECK(show_text(a.data(), a.size(), Charset::ascii, shown.data()) == static_cast<size_t>(count));
        for (int k = 0; k < count; k++)
            FUZZ_CHECK(shown[static_cast<size_t>(k)].ch == static_cast<unsigned char>(codes[k]));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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

    check_texts(pattern, name);
    check_texts(name, pattern);

    bool matched = name_matches(pattern.c_str(), name.c_str());
    FUZZ_CHECK(matched == reference_matches(pattern, name));
    // The search's set of the pattern alone agrees, and takes the pattern
    // as an existing entry's name exactly when both are the same bytes.
    if (!name.empty()) {
        std::string folded;
        NameSet as_pattern;
        name_set_add(&as_pattern, pattern, false);
        FUZZ_CHECK(name_set_matches(as_pattern, name.c_str(), name.size(), &folded) == matched);
        NameSet as_name;
        name_set_add(&as_name, pattern, true);
        FUZZ_CHECK(name_set_matches(as_name, name.c_str(), name.size(), &folded) == (pattern == name));
    }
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
