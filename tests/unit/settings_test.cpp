// Settings codings and the default file bytes.
#include <gtest/gtest.h>

#include "config/settings.h"

TEST(SettingsCoding, LetterAndPlainRoundTrips) {
    struct Case { int value; int letter_back; int plain_back; };
    const Case cases[] = {{0, 0, 0}, {1, 1, 1}, {15, 15, 15}, {10, 10, 10}, {13, 13, 13}, {26, 26, 26},
                          {300, 44, 44}, {-5, -5, 251}, {200, -56, 200}, {-100, 156, 156}, {158, 158, 158}, {-97, -97, 159}};
    for (const Case& c : cases) {
        EXPECT_EQ(decode_letter(encode_letter(c.value)), c.letter_back) << c.value;
        EXPECT_EQ(decode_plain(encode_plain(c.value)), c.plain_back) << c.value;
    }
    EXPECT_EQ(decode_letter(-1), -98);
    EXPECT_EQ(decode_plain(-1), -1);
}
