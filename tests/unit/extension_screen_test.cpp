// Extension screen: the stored form of a typed extension text.
#include "config/extension_screen.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(ConfigExtension, TypedTextIsFoldedAndFilled) {
    struct Case {
        const char* typed;
        const char* stored;
    };
    // "{" and "`" lie just outside the range a to z and stay as typed, as does the byte 0x82.
    const Case cases[] = {
        {"c", "C  "},       {"exe", "EXE"}, {" ", "   "},        {"a1", "A1 "},
        {"\x1b", "\x1b  "}, {"z{`", "Z{`"}, {"\x82x", "\x82X "}, {"Ab", "AB "},
    };
    for (const Case& c : cases) {
        // Old text fills the slot, so a missing blank would leave one of its letters visible.
        char slot[4] = {'O', 'L', 'D', 0};
        EXPECT_TRUE(store_extension_text(slot, c.typed, static_cast<int>(std::strlen(c.typed))));
        EXPECT_STREQ(slot, c.stored) << c.typed;
    }
}

// An empty text returns false and leaves the slot untouched, unlike a typed blank, which stores
// three blanks.
TEST(ConfigExtension, NothingTypedKeepsTheText) {
    char slot[4] = {'T', 'X', 'T', 0};
    EXPECT_FALSE(store_extension_text(slot, "", 0));
    EXPECT_STREQ(slot, "TXT");
}
