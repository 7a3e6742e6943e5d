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
        std::vector<Shown> other;  // code page 437 and ASCII alike (but CodePage437OutputHasNoC1Codes)
    };
    const Case cases[] = {
        {"ab", {{'a', 1}, {'b', 1}}, {{'a', 1}, {'b', 1}}},
        {"\xC3\xA1", {{160, 1}}, {{160, 1}}},                    // á: its code page 437 code in both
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
        // Format characters of no width are no combining marks: zero-width
        // space, joiner, word joiner, byte order mark, a tag.
        {"a\xE2\x80\x8B"
         "b",
         {{'a', 1}, {'?', 1}, {'b', 1}},
         {{'a', 1}, {'?', 1}, {'b', 1}}},
        {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9",
         {{U | 0x1F468, 2}, {'?', 1}, {U | 0x1F469, 2}},
         {{'?', 1}, {'?', 1}, {'?', 1}}},
        {"\xE2\x81\xA0\xEF\xBB\xBF\xF3\xA0\x80\x81", {{'?', 1}, {'?', 1}, {'?', 1}}, {{'?', 1}, {'?', 1}, {'?', 1}}},
        {"\xC2\xAD", {{U | 0xAD, 1}}, {{'?', 1}}},  // the soft hyphen has a width
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shown_of(c.bytes, Charset::utf8), c.utf8) << c.bytes;
        EXPECT_EQ(shown_of(c.bytes, Charset::cp437), c.other) << c.bytes;
        EXPECT_EQ(shown_of(c.bytes, Charset::ascii), c.other) << c.bytes;
    }
}

// An 8-bit terminal takes the bytes 128 to 159 for C1 controls (0x9B is
// CSI): a name's character that code page 437 has there shows as '?' where
// the output is code page 437 itself, and as its code elsewhere.
TEST(ShowText, CodePage437OutputHasNoC1Codes) {
    struct Case {
        std::string bytes;
        std::vector<Shown> cp437;
        std::vector<Shown> elsewhere;  // UTF-8 and ASCII
    };
    const Case cases[] = {
        {"\xC3\xA9", {{'?', 1}}, {{130, 1}}},  // é, 0x82
        {"\xC2\xA2"
         "2J",
         {{'?', 1}, {'2', 1}, {'J', 1}},
         {{155, 1}, {'2', 1}, {'J', 1}}},                                      // ¢, 0x9B: CSI
        {"\xC3\x87\xC6\x92", {{'?', 1}, {'?', 1}}, {{128, 1}, {159, 1}}},      // Ç and ƒ, the first and the last
        {"\xC3\xA1\xE2\x94\x80", {{160, 1}, {196, 1}}, {{160, 1}, {196, 1}}},  // á and ─, from 160 on
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shown_of(c.bytes, Charset::cp437), c.cp437) << c.bytes;
        EXPECT_EQ(shown_of(c.bytes, Charset::utf8), c.elsewhere) << c.bytes;
        EXPECT_EQ(shown_of(c.bytes, Charset::ascii), c.elsewhere) << c.bytes;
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

// The cut of a text too wide for its field, '~' in place of what is left
// out, at the end or at the start; never a wide character in half.
TEST(ShowText, CutKeepingTheStartOrTheEnd) {
    const std::string wide = "\xE6\x97\xA5";  // 日
    struct Case {
        std::string bytes;
        size_t columns;
        std::string start;  // what shows, '~' included, and its columns
        size_t start_used;
        std::string end;
        size_t end_used;
    };
    const Case cases[] = {
        {"abcdef", 6, "abcdef", 6, "abcdef", 6},  // fits: whole
        {"abcdef", 4, "abc~", 4, "~def", 4},
        {"abcdef", 1, "~", 1, "~", 1},
        {"a" + wide + wide + "b", 3, "a~", 2, "~b", 2},
        {"a" + wide + wide + "b", 5, "a" + wide + "~", 4, "~" + wide + "b", 4},
        {"", 3, "", 0, "", 0},
    };
    auto text_of = [](const std::vector<ShownChar>& chars, size_t from, size_t to) {
        std::string out;
        for (size_t k = from; k < to; k++)
            out += chars[k].ch == (cell_unicode | 0x65E5) ? "\xE6\x97\xA5"
                                                          : std::string(1, static_cast<char>(chars[k].ch));
        return out;
    };
    for (const Case& c : cases) {
        std::vector<ShownChar> chars(c.bytes.size() + 1);
        size_t count = show_text(c.bytes.data(), c.bytes.size(), Charset::utf8, chars.data());
        std::vector<ShownChar> copy = chars;
        size_t used;
        size_t fit = cut_keeping_start(copy.data(), count, c.columns, &used);
        EXPECT_EQ(text_of(copy, 0, fit), c.start) << c.bytes << " in " << c.columns;
        EXPECT_EQ(used, c.start_used) << c.bytes << " in " << c.columns;
        copy = chars;
        size_t first = cut_keeping_end(copy.data(), count, c.columns, &used);
        EXPECT_EQ(text_of(copy, first, count), c.end) << c.bytes << " in " << c.columns;
        EXPECT_EQ(used, c.end_used) << c.bytes << " in " << c.columns;
    }
}
