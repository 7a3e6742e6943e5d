// Character widths from the C library's table and the code page 437 codes
// beside them, and the characters that show as '?' whatever the table:
// controls, bidirectional controls and format characters of no width.
#include "platform/text/width.h"

#include <gtest/gtest.h>

TEST(CharInfo, WidthsAndCodes) {
    struct Case {
        long code;
        int width;
        int cp437;
    };
    const Case cases[] = {
        {'A', 1, 0},
        {'~', 1, 0},
        {0x00E9, 1, 130},  // é: code page 437
        {0x00DF, 1, 225},
        {0x2500, 1, 196},  // ß, the horizontal line
        {0x0416, 1, 0},
        {0x03BB, 1, 0},
        {0x0142, 1, 0},  // Ж, λ, ł
        {0x65E5, 2, 0},
        {0xAC00, 2, 0},
        {0xFF21, 2, 0},  // 日, 가, a full-width A
        {0x1F389, 2, 0},
        {0x1F600, 2, 0},  // emoji
        {0x0301, 0, 0},
        {0xFE0F, 0, 0},
        {0x1160, 0, 0},  // combining marks, a conjoining vowel
        // Format characters of no width: zero-width space, joiner, word
        // joiner, deprecated format controls, byte order mark, annotation
        // anchor, tags; the soft hyphen and a prepended mark have a width.
        {0x200B, -1, 0},
        {0x200D, -1, 0},
        {0x2060, -1, 0},
        {0x206A, -1, 0},
        {0x206F, -1, 0},
        {0xFEFF, -1, 0},
        {0xFFF9, -1, 0},
        {0xE0001, -1, 0},
        {0xE0041, -1, 0},
        {0x00AD, 1, 0},
        {0x0600, 1, 0},
        {0x00, -1, 0},
        {0x1B, -1, 0},
        {0x7F, -1, 0},
        {0x85, -1, 0},
        {0x9B, -1, 0},  // C0, DEL, C1
        {0x202E, -1, 0},
        {0x2066, -1, 0},
        {0x061C, -1, 0},
        {0x200F, -1, 0},  // bidirectional
        {0x0378, -1, 0},
        {0x2028, -1, 0},
        {0x2029, -1, 0},  // unassigned, separators
        {-1, -1, 0},
        {0x110000, -1, 0},
        {0xD800, -1, 0},  // no character
    };
    for (const Case& c : cases) {
        CharInfo info = char_info(c.code);
        EXPECT_EQ(info.width, c.width) << std::hex << c.code;
        EXPECT_EQ(info.cp437, c.cp437) << std::hex << c.code;
    }
}

TEST(CharInfo, BidirectionalControlsAreExactlyTheListed) {
    for (long code = 0x0600; code < 0x2100; code++) {
        bool listed = code == 0x061C || code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E) ||
                      (code >= 0x2066 && code <= 0x2069);
        EXPECT_EQ(is_bidi_control(code), listed) << std::hex << code;
    }
}
