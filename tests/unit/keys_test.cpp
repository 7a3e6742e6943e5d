// Decoding of terminal input into PC key codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard/keyboard.h"

namespace {

// Feeds byte strings to decode_key and checks how many bytes it takes and which key it reports.
// decode makes a single call on the start of the bytes, while all_keys repeats the call, moving on
// by the bytes used, until nothing is left. Zero bytes used means that more input is needed, code
// 0 means that the scan code names the key, and code -1 means that the bytes were taken but give
// no key. The at_end flag says that no further bytes will come, which settles sequences that are
// still open.
struct Decoded {
    size_t used;
    int code;
    int scan;
};

Decoded decode(const std::string& bytes, bool at_end) {
    // No case expects -2, so a field the decoder leaves unset shows up as a mismatch.
    KeyCode key{-2, -2};
    size_t used = decode_key(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), at_end, &key);
    return {used, key.code, key.scan};
}

// Every key of the bytes, as the reader would take them at the end of input.
std::vector<int> all_keys(const std::string& bytes) {
    std::vector<int> keys;
    size_t at = 0;
    while (at < bytes.size()) {
        KeyCode key;
        size_t used =
            decode_key(reinterpret_cast<const unsigned char*>(bytes.data()) + at, bytes.size() - at, true, &key);
        // With at_end true the decoder has to take something; without this exit, a result of 0
        // would repeat the same call forever.
        if (used == 0) {
            ADD_FAILURE() << "no progress at " << at;
            break;
        }
        at += used;
        // Keys known by their scan code are stored above 300 to keep them apart from characters:
        // the up arrow, scan 72, becomes 372. Negative codes add nothing to the list.
        if (key.code == 0)
            keys.push_back(300 + key.scan);
        else if (key.code > 0)
            keys.push_back(key.code);
    }
    return keys;
}

}  // namespace

TEST(DecodeKey, SingleKeys) {
    struct Case {
        std::string bytes;
        int code;
        int scan;
    };
    const std::vector<Case> cases = {
        {"a", 'a', 0},
        {"Q", 'Q', 0},
        {" ", 32, 0},
        {"~", '~', 0},
        {"\r", 13, 0},
        {"\n", 13, 0},
        {"\x7f", 8, 0},
        {"\b", 8, 0},
        {"\t", 9, 0},
        {"\x01", 1, 0},
        {"\x1a", 26, 0},
        {"\x1c", 28, 0},
        {"\x1b[A", 0, 72},
        {"\x1b[B", 0, 80},
        {"\x1b[C", 0, 77},
        {"\x1b[D", 0, 75},
        {"\x1bOA", 0, 72},
        {"\x1bOB", 0, 80},
        {"\x1bOC", 0, 77},
        {"\x1bOD", 0, 75},
        {"\x1b[5~", 0, 73},
        {"\x1b[6~", 0, 81},
        {"\x1b[H", 0, 71},
        {"\x1b[F", 0, 79},
        {"\x1b[1~", 0, 71},
        {"\x1b[4~", 0, 79},
        {"\x1b[7~", 0, 71},
        {"\x1b[8~", 0, 79},
        {"\x1bOH", 0, 71},
        {"\x1bOF", 0, 79},
        {"\x1b[2~", 0, 82},
        {"\x1b[3~", 0, 83},
        {"\x1bOP", 0, 59},
        {"\x1bOQ", 0, 60},
        {"\x1bOR", 0, 61},
        {"\x1bOS", 0, 62},
        {"\x1b[11~", 0, 59},
        {"\x1b[12~", 0, 60},
        {"\x1b[13~", 0, 61},
        {"\x1b[14~", 0, 62},
        {"\x1b[15~", 0, 63},
        {"\x1b[17~", 0, 64},
        {"\x1b[18~", 0, 65},
        {"\x1b[19~", 0, 66},
        {"\x1b[20~", 0, 67},
        {"\x1b[21~", 0, 68},
        {"\x1b[23~", 0, 133},
        {"\x1b[24~", 0, 134},
        {"\x1b[[A", 0, 59},
        {"\x1b[[E", 0, 63},
        {"\xc3\xa9", 130, 0},      // é
        {"\xc3\x9f", 225, 0},      // ß
        {"\xe2\x94\x80", 196, 0},  // ─
        {"\xc2\xa0", 255, 0},
    };
    for (const Case& c : cases) {
        // The extra x must stay unread, so "\x1b[A" uses 3 of its 4 bytes. Passing false for
        // at_end shows that each sequence is complete by itself, without waiting for the end.
        Decoded d = decode(c.bytes + "x", false);
        EXPECT_EQ(d.used, c.bytes.size()) << c.bytes;
        EXPECT_EQ(d.code, c.code) << c.bytes;
        // For character keys the scan column of the table is only a filler and is not compared.
        if (c.code == 0) {
            EXPECT_EQ(d.scan, c.scan) << c.bytes;
        }
    }
}

TEST(DecodeKey, IgnoredInputIsConsumedWhole) {
    const std::vector<std::string> cases = {
        "\x1b[1;5A",
        "\x1b[200~",
        "\x1b[?25h",
        "\x1b[ q",
        "\x1b[9~",
        "\x1b[99~",
        "\x1b[Z",
        "\x1bOx",
        "\x1bO2P",
        "\x1bx",
        "\x1b\r",
        "\xe2\x82\xac",      // € has no code page 437 code
        "\xe2\x98\xba",      // ☺ is at code 1, not a character key
        "\xf0\x9f\x98\x80",  // an emoji
        std::string(1, '\0'),
    };
    for (const std::string& bytes : cases) {
        Decoded d = decode(bytes + "a", false);
        // The bytes go as one unit: "\x1b[200~" uses all 6, so none of its digits turn up later as
        // typed keys, and the a behind it is left for the next call.
        EXPECT_EQ(d.used, bytes.size()) << bytes;
        EXPECT_EQ(d.code, -1) << bytes;
    }
}

TEST(DecodeKey, LoneEscapeIsDecidedByTheEnd) {
    // An escape byte may be the start of a longer sequence, so the decoder waits while more can
    // come; at the end it is the Esc key, 27.
    EXPECT_EQ(decode("\x1b", false).used, 0u);
    Decoded d = decode("\x1b", true);
    EXPECT_EQ(d.used, 1u);
    EXPECT_EQ(d.code, 27);
    d = decode("\x1b\x1b[A", false);  // two presses: the first is Esc
    EXPECT_EQ(d.used, 1u);
    EXPECT_EQ(d.code, 27);
}

TEST(DecodeKey, IncompleteInputWaitsOnlyUntilTheEnd) {
    for (const std::string bytes :
         {"\x1b[", "\x1bO", "\x1b[1", "\x1b[1;", "\x1b[[", "\xe2\x94", "\xc3", "\xf0\x9f\x98"}) {
        EXPECT_EQ(decode(bytes, false).used, 0u) << bytes;
        Decoded d = decode(bytes, true);
        // How much of a broken sequence is dropped in one call is left open; it only has to be at
        // least one byte and yield no key.
        EXPECT_GE(d.used, 1u) << bytes;
        EXPECT_EQ(d.code, -1) << bytes;
    }
}

TEST(DecodeKey, MalformedInputAlwaysMakesProgress) {
    // Invalid UTF-8 bytes are dropped one by one; the keys around survive.
    EXPECT_EQ(all_keys("a\x80"
                       "b\xff\xc0\xaf"
                       "c\xed\xa0\x80"
                       "d\xe0\x80\x80"
                       "e"),
              (std::vector<int>{'a', 'b', 'c', 'd', 'e'}));
    EXPECT_EQ(all_keys("\xc3"
                       "a"),
              (std::vector<int>{'a'}));
    // A sequence broken off by another key gives that key.
    EXPECT_EQ(all_keys("\x1b[1\x1b[A"), (std::vector<int>{372}));
    // The carriage return breaks off the open sequence and still counts as Enter, 13.
    EXPECT_EQ(all_keys("\x1b[\rq"), (std::vector<int>{13, 'q'}));
    // An endless sequence is cut at a bounded length, even before the end.
    std::string endless = "\x1b[" + std::string(100, '1');
    Decoded d = decode(endless, false);
    EXPECT_GT(d.used, 0u);
    EXPECT_LE(d.used, 40u);
    EXPECT_EQ(d.code, -1);
    std::vector<int> keys = all_keys(endless + "z");
    EXPECT_EQ(keys.back(), 'z');
    // What remains after the cut no longer has its introducer, so the leftover digits arrive as
    // ordinary '1' keys and nothing else may appear before the z.
    for (int k : keys) EXPECT_TRUE(k == '1' || k == 'z') << k;
    EXPECT_EQ(all_keys("\x1b[A\x1bOP\x1b[6~x"), (std::vector<int>{372, 359, 381, 'x'}));
}
