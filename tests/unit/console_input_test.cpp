// get_char, read_key and read_line over keys fed through the keyboard's
// test seam.
#include <gtest/gtest.h>

#include <string>

#include "platform/console/console.h"
#include "platform/console/console_model.h"
#include "platform/console/test_seam.h"
#include "platform/keyboard/test_seam.h"
#include "support/console_rows.h"

namespace {

// Starts a plain console of 20 columns by 5 rows and queues the keys by length, so they need no
// terminator.
void setup_with_keys(const std::string& keys) {
    ConsoleSetup s;
    s.kind = PresenterKind::plain;
    s.width = 20;
    s.height = 5;
    console_setup(s);
    keyboard_feed_for_test(keys.data(), keys.size());
}

// Sets the console up anew on each call, so the echo starts at column 1 of row 1 whatever an
// earlier read left there.
std::string read(size_t capacity, const std::string& keys) {
    setup_with_keys(keys);
    return read_line(capacity);
}

// Row 1 without its trailing blanks. On a blank row the search gives npos, and npos + 1 wraps to
// 0, so the result is empty.
std::string row1() {
    std::string text = console_row_text(1);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

}  // namespace

// Down arrives as two results, 0 and then 80, so the order of these calls matters.
TEST(GetChar, ExtendedKeyLeavesItsScanCodePending) {
    setup_with_keys("\x1b[Ba\x1b");
    EXPECT_EQ(get_char(), 0);
    EXPECT_EQ(get_char(), 80);
    EXPECT_EQ(get_char(), 'a');
    EXPECT_EQ(get_char(), 27);  // a lone ESC at the end of the input
    EXPECT_EQ(get_char(), 13);  // no more keys: as with no terminal
}

TEST(GetChar, WithoutTerminalGivesEnterAtOnce) {
    ConsoleSetup s;
    console_setup(s);
    EXPECT_EQ(get_char(), 13);
    EXPECT_FALSE(console_is_interactive());
}

// Unlike get_char, read_key gives an extended key in one call, with no 0 before it.
TEST(ReadKey, ExtendedKeysAfterTheCharacterCodes) {
    setup_with_keys("\x1b[Ba\x1b[6~\x1b[D\x7f");
    EXPECT_EQ(read_key(), KEY_DOWN);
    EXPECT_EQ(read_key(), 'a');
    EXPECT_EQ(read_key(), KEY_PGDN);
    EXPECT_EQ(read_key(), KEY_LEFT);
    EXPECT_EQ(read_key(), KEY_BACKSPACE);
    EXPECT_EQ(read_key(), KEY_ENTER);  // no more keys
}

// The capacity counts one place more than the text can fill: 4 takes "abc", and 'd' and 'e' are
// neither kept nor echoed.
TEST(ReadLine, CapacityLimitsWhatIsTakenAndEchoed) {
    EXPECT_EQ(read(4, "abcde\r"), "abc");
    EXPECT_EQ(row1(), "abc");
    EXPECT_EQ(cursor_column(), 4);
    // Neither capacity leaves room for a character, so the cursor stays in column 1.
    for (size_t capacity : {0, 1}) {
        EXPECT_EQ(read(capacity, "ab\r"), "") << capacity;
        EXPECT_EQ(cursor_column(), 1) << capacity;
    }
}

TEST(ReadLine, BackspaceAndCursorLeftRemove) {
    struct Case {
        std::string keys;
        const char* text;
        // Row 1 after trimming, so a typed blank is in text but not here.
        const char* shown;
    };
    // Some literals are split because a hex escape runs on over hex digits: "\x7fc" would be one
    // escape, not a backspace and 'c'.
    const Case cases[] = {
        {"ab\x7f"
         "c\r",
         "ac", "ac"},
        {"ab\x1b[Dc\r", "ac", "ac"},
        {"abc\x7f\x7f\x7f\x7f"
         "d\r",
         "d", "d"},                                     // nothing more to remove: nothing echoed
        {"a\x1b[A\x1b[C\x1b[6~\x1bOPb\r", "ab", "ab"},  // other extended keys ignored
        {"\x1b"
         "b\r",
         "", ""},                     // ESC + key is an Alt combination
        {"x\x1b", "x\x1b", "x\x1b"},  // a lone Esc is a character
        {"\r", "", ""},
        {" \r", " ", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read(4, c.keys), c.text) << c.keys;
        EXPECT_EQ(row1(), c.shown) << c.keys;
    }
}

// Removing 'b' blanks column 16 in the current colours and leaves the cursor there. Colours 15 on
// 1 make attribute 1 * 16 + 15 = 0x1F.
TEST(ReadLine, EchoesAtTheCursorInTheCurrentColours) {
    setup_with_keys("ab\x7f\r");
    move_cursor(15, 3);
    set_colours(15, 1);
    read_line(4);
    EXPECT_EQ(console_cell(15, 3).ch, 'a');
    EXPECT_EQ(console_cell(15, 3).attr, 0x1F);
    EXPECT_EQ(console_cell(16, 3).ch, ' ');
    EXPECT_EQ(console_cell(16, 3).attr, 0x1F);
    EXPECT_EQ(cursor_column(), 16);
}
