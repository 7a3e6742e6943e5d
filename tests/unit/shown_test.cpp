// Texts of the file system as the console's cells in each character set:
// characters, widths, combining marks, what shows as '?', and the cut to
// a number of columns.
#include "platform/text/shown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t U = cell_unicode;

struct Shown {
    uint32_t ch;
    int width;
    uint32_t mark0 = 0, mark1 = 0;
};

std::vector<Shown> shown_of(const std::string& bytes, Charset charset, size_t columns = SIZE_MAX) {
    std::vector<ShownChar> chars(bytes.size() + 1);
    size_t count = show_text(bytes.data(), bytes.size(), charset, chars.data(), columns);
    std::vector<Shown> out;
    for (size_t k = 0; k < count; k++)
        out.push_back({chars[k].ch, chars[k].width, chars[k].marks[0], chars[k].marks[1]});
    return out;
}

bool operator==(const Shown& a, const Shown& b) {
    return a.ch == b.ch && a.width == b.width && a.mark0 == b.mark0 && a.mark1 == b.mark1;
}

void PrintTo(const Shown& s, std::ostream* os) {
    *os << std::hex << s.ch << "/" << s.width << "/" << s.mark0 << "," << s.mark1;
}

}  // namespace

TEST(ShowText, InEachCharacterSet) {
    struct Case {
        std::string bytes;
        std::vector<Shown> utf8;
        std::vector<Shown> other;  // code page 437 and ASCII alike
    };
    const Case cases[] = {
        {"ab", {{'a', 1}, {'b', 1}}, {{'a', 1}, {'b', 1}}},
        {"\xC3\xA9", {{130, 1}}, {{130, 1}}},                    // é: its code page 437 code in both
        {"\xD0\x96", {{U | 0x416, 1}}, {{'?', 1}}},              // Ж
        {"\xE6\x97\xA5", {{U | 0x65E5, 2}}, {{'?', 1}}},         // 日, two columns
        {"\xF0\x9F\x8E\x89", {{U | 0x1F389, 2}}, {{'?', 1}}},    // 🎉
        {"e\xCC\x81", {{'e', 1, 0x301}}, {{'e', 1}, {'?', 1}}},  // a combining mark joins its character
        {"e\xCC\x81\xCC\x82\xCC\x83", {{'e', 1, 0x301, 0x302}}, {{'e', 1}, {'?', 1}, {'?', 1}, {'?', 1}}},
        {"\xCC\x81x", {{'?', 1}, {'x', 1}}, {{'?', 1}, {'x', 1}}},  // a mark with nothing before it
        {"\x1B[1m", {{'?', 1}, {'[', 1}, {'1', 1}, {'m', 1}}, {{'?', 1}, {'[', 1}, {'1', 1}, {'m', 1}}},
        {"\x7F\xC2\x9B", {{'?', 1}, {'?', 1}}, {{'?', 1}, {'?', 1}}},  // DEL, C1
        {"a\xE2\x80\xAE"
         "b",
         {{'a', 1}, {'?', 1}, {'b', 1}},
         {{'a', 1}, {'?', 1}, {'b', 1}}},                                                  // bidirectional
        {"\xFF\xE6\x97", {{'?', 1}, {'?', 1}, {'?', 1}}, {{'?', 1}, {'?', 1}, {'?', 1}}},  // not UTF-8
        {"\xED\xA0\x80", {{'?', 1}, {'?', 1}, {'?', 1}}, {{'?', 1}, {'?', 1}, {'?', 1}}},  // a surrogate
        {"\xCD\xB8", {{'?', 1}}, {{'?', 1}}},                                              // unassigned
        {"\xE2\x98\xBA", {{U | 0x263A, 1}}, {{'?', 1}}},  // ☺, which code page 437 keeps at 1
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shown_of(c.bytes, Charset::utf8), c.utf8) << c.bytes;
        EXPECT_EQ(shown_of(c.bytes, Charset::cp437), c.other) << c.bytes;
        EXPECT_EQ(shown_of(c.bytes, Charset::ascii), c.other) << c.bytes;
    }
}

TEST(ShowText, CutToColumnsAndWhatFits) {
    struct Case {
        std::string bytes;
        size_t columns;
        size_t shown;  // characters of the cut text
        size_t fit;    // of them, those within the columns
        size_t used;
    };
    const Case cases[] = {
        {"abcdef", 3, 4, 3, 3},
        {"abc", 3, 3, 3, 3},
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 3, 2, 1, 2},  // 日本語 in 3 columns: 日 and a blank's room
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 4, 3, 2, 4},
        {"a\xE6\x97\xA5", 2, 2, 1, 1},  // a wide character never straddles the end
        {"e\xCC\x81x", 1, 2, 1, 1},     // the mark stays with its character
        {"", 5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<ShownChar> chars(c.bytes.size() + 1);
        size_t count = show_text(c.bytes.data(), c.bytes.size(), Charset::utf8, chars.data(), c.columns);
        EXPECT_EQ(count, c.shown) << c.bytes;
        size_t used;
        EXPECT_EQ(chars_in_columns(chars.data(), count, c.columns, &used), c.fit) << c.bytes;
        EXPECT_EQ(used, c.used) << c.bytes;
    }
}
