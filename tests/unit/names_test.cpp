// Names of the file system as the listing sorts them (their order texts)
// and as the extension table compares them (their code page 437 codes).
#include "platform/text/names.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/files/files.h"

namespace {

std::string order_of(const std::string& bytes) {
    std::string out(order_text_room(bytes.size()), 'x');
    out.resize(order_text(bytes.data(), bytes.size(), out.data()));
    return out;
}

}  // namespace

TEST(Names, OrderTexts) {
    struct Case {
        std::string bytes;
        std::string order;
    };
    const Case cases[] = {
        {"plain.txt", "plain.txt"},
        {"caf\xC3\xA9", std::string("caf\x80\x80\x82", 6)},    // é: code page 437 130, r = 2
        {"\xC3\xBF", std::string("\x80\x80\x98", 3)},          // ÿ: 152
        {"\xC2\xA0", std::string("\x80\x80\xFF", 3)},          // no-break space: 255, r = 127
        {"\xC2\xA9", std::string("\x80\x82\xA9", 3)},          // ©: not in code page 437, r = 128 + 0xA9
        {"\xD0\x96", std::string("\x80\x89\xB6", 3)},          // Ж U+0416 by ж U+0436: r = 0x4B6
        {"\xD0\xB6", std::string("\x80\x89\xB6", 3)},          // ж
        {"\xD0\x81", std::string("\x80\x89\xD1", 3)},          // Ё U+0401 by ё U+0451
        {"\xCE\x94", std::string("\x80\x80\xEB", 3)},          // Δ by δ, code page 437 235
        {"\xC3\x81", std::string("\x80\x80\xA0", 3)},          // Á by á, 160
        {"\xC3\x89", std::string("\x80\x80\x90", 3)},          // É keeps its own code, 144
        {"\xC4\xB0", std::string("\x80\x83\xB0", 3)},          // İ: its lower case is ASCII, r = 128 + 0x130
        {"\xC8\xBA", std::string("\x80\xD9\xE5", 3)},          // Ⱥ by ⱥ U+2C65, three bytes
        {"\xE6\x97\xA5", std::string("\x81\xCC\xE5", 3)},      // 日 U+65E5: r = 0x6665
        {"\xF0\x9F\x8E\x89", std::string("\x87\xE8\x89", 3)},  // 🎉 U+1F389: r = 0x1F409
        {"a\x01"
         "b\x7F",
         "a?b?"},                                        // controls
        {"\xC2\x85", "?"},                               // C1 control
        {"\xE2\x80\xAE", "?"},                           // a bidirectional control
        {"\xFF\xC3", "??"},                              // invalid bytes, a cut sequence
        {"\xED\xA0\x80", "???"},                         // a surrogate
        {"\xCD\xB8", "?"},                               // U+0378, unassigned
        {"\xCC\x81x", "?x"},                             // a combining mark with nothing before it
        {"e\xCC\x81", std::string("e\x80\x87\x81", 4)},  // one after a character: U+0301
    };
    for (const Case& c : cases) EXPECT_EQ(order_of(c.bytes), c.order) << c.bytes;
    // The room it asks for holds a text of the widest case.
    std::string two_bytes;
    for (int k = 0; k < 100; k++) two_bytes += "\xC2\xA9";
    EXPECT_EQ(order_of(two_bytes).size(), 300u);
    EXPECT_LE(300u + 1, order_text_room(two_bytes.size()));
}

TEST(Names, Cp437CodesForTheExtensionTable) {
    struct Case {
        std::string bytes;
        size_t room;
        int count;
        std::string codes;
    };
    const Case cases[] = {
        {"TXT", 3, 3, "TXT"},
        {"\xC3\xA9t", 3, 2, "\x82t"},  // é is 130
        {"\xC3\x84  ", 3, 3, "\x8E  "},
        {"\xD0\x96", 3, -1, ""},  // Ж: none in code page 437
        {"a\x01", 3, -1, ""},     // a control matches nothing
        {"\xFF", 3, -1, ""},      // nor a byte that is not UTF-8
        {"abcd", 3, -1, ""},      // more than room
        {"", 3, 0, ""},
    };
    for (const Case& c : cases) {
        char out[8] = {};
        int count = cp437_codes(c.bytes.data(), c.bytes.size(), out, c.room);
        EXPECT_EQ(count, c.count) << c.bytes;
        if (count >= 0) {
            EXPECT_EQ(std::string(out, static_cast<size_t>(count)), c.codes) << c.bytes;
        }
    }
}

TEST(Names, PrefixesAndPlainTexts) {
    struct Case {
        std::string bytes;
        size_t chars;
        size_t length;
        bool plain;
    };
    const Case cases[] = {
        {"txt", 3, 3, true},
        {"html", 3, 3, true},
        {"a b~", 9, 4, true},
        {"\xD0\xB4\xD0\xBE\xD0\xBA\xD1\x83", 3, 6, false},  // док of доку
        {"\xE6\x97\xA5\xE6\x9C\xAC", 1, 3, false},
        {"\xFF\xFEz", 2, 2, false},  // bytes that are not UTF-8 count one each
        {"\xE6\x97", 3, 2, false},   // a cut sequence: two bytes on their own
        {"tab\t", 9, 4, false},
        {"del\x7F", 9, 4, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text_prefix_length(c.bytes.data(), c.bytes.size(), c.chars), c.length) << c.bytes;
        EXPECT_EQ(is_plain_text(c.bytes.data(), c.bytes.size()), c.plain) << c.bytes;
    }
}
