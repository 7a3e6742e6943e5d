// Names of the file system in code page 437: the conversion table, and
// the shortcut for plain ASCII against decoding every character.
#include "platform/files/names.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/files/files.h"

TEST(Names, Table) {
    struct Case {
        std::string bytes;
        std::string shown;
    };
    const Case cases[] = {
        {"plain.txt", "plain.txt"}, {"a\x1B[2Jb", "a?[2Jb"},  // ESC
        {"bell\x07", "bell?"},      {"two\nlines\r", "two?lines?"},
        {"del\x7F", "del?"},        {"caf\xC3\xA9", "caf\x82"},  // é is 130
        {"\xC3\x9F", "\xE1"},                                    // ß
        {"\xC2\xA0", "\xFF"},                                    // no-break space is 255
        {"\xE2\x82\xAC", "?"},                                   // the euro sign: not in code page 437
        {"\xE2\x98\xBA", "?"},                                   // the smiley kept at code 1
        {"\xE2\x8C\x82", "?"},                                   // the house kept at 127
        {"\xC2\x9B", "?"},                                       // C1 control
        {"bad\xFF\xC3", "bad??"},                                // invalid bytes, a cut sequence
        {"\xC0\xAF", "??"},                                      // overlong form
        {"\xED\xA0\x80", "???"},                                 // surrogate
        {"\xF0\x9F\x98\x80", "?"},                               // one character beyond the BMP
    };
    char record_name[name_capacity + 1];
    for (const Case& c : cases) {
        EXPECT_EQ(text_to_cp437(c.bytes.data(), c.bytes.size()), c.shown) << c.bytes;
        EXPECT_EQ(std::string(record_name, convert_name(c.bytes.data(), c.bytes.size(), record_name)), c.shown);
    }

    // A text of any length whole; a found name at most 255 characters.
    std::string long_name;
    for (int k = 0; k < 200; k++) long_name += "\xC3\xA9";  // 200 characters in 400 bytes
    EXPECT_EQ(text_to_cp437(long_name.data(), long_name.size()), std::string(200, '\x82'));
    std::string too_long(5000, 'n');
    EXPECT_EQ(text_to_cp437(too_long.data(), too_long.size()), too_long);
    EXPECT_EQ(convert_name(too_long.data(), too_long.size(), record_name), 255u);
}

TEST(Names, AsciiNamesAreConvertedAsDecodingWould) {
    std::vector<std::string> names = {
        "",
        "a",
        "plain.txt",
        "a\x1b[2Jb",
        "\x01\x1f\x7f",
        "tab\there",
        "caf\xC3\xA9",
        "\xC3\xA9"
        "abc",
        "abc\xFF",
        "\xE2\x82\xAC",
        "bad\xC3",
        "x\xF0\x9F\x98\x80y",
        std::string(255, 'n'),
        std::string(256, 'n'),
        std::string(300, 'n'),
        std::string(254, 'n') + "\xC3\xA9",
        std::string(255, 'n') + "\xC3\xA9",
        std::string("nul\0in", 6),
    };
    std::mt19937 random(7);
    const char alphabet_bytes[] = "aZ.-_ ~\x01\x1b\x7f\x80\xA0\xC3\xA9\xE2\x82\xAC\xF0\x9F\xFF";
    const std::string alphabet(alphabet_bytes, sizeof alphabet_bytes - 1);
    for (int k = 0; k < 2000; k++) {
        std::string name;
        size_t length = random() % 40;
        bool ascii = k % 2 == 0;
        for (size_t n = 0; n < length; n++) {
            name += ascii ? static_cast<char>(random() % 128) : alphabet[random() % alphabet.size()];
        }
        names.push_back(name);
    }
    for (const std::string& name : names) {
        char fast[name_capacity + 1];
        size_t fast_count = convert_name(name.data(), name.size(), fast);
        // Every character decoded, the text then cut to the capacity.
        std::string general = text_to_cp437(name.data(), name.size()).substr(0, name_capacity);
        ASSERT_EQ(fast_count, general.size()) << name;
        EXPECT_EQ(std::string(fast, fast_count + 1), general + '\0') << name;
    }
}
