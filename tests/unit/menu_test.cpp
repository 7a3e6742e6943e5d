// Main menu: the value steps, the threshold conversion and the value texts.
#include "config/menu.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/console/console.h"
#include "platform/console/console_model.h"
#include "support/console_rows.h"

// Checks the steps and conversions behind the menu by giving each function one value and comparing
// what it returns. The value texts return nothing to compare, so that test writes them to the
// console model and reads them back from its first row, after a reset for every case.
TEST(ConfigMenu, ColumnsStepThroughTwoThreeFourSix) {
    struct Case {
        int from;
        int to;
    };
    // Any value outside 2, 3, 4 and 6 leads back to 2, so a stray setting is repaired by one step.
    const Case cases[] = {{2, 3}, {3, 4}, {4, 6}, {6, 2}, {5, 2}, {0, 2}, {1, 2}, {-98, 2}, {7, 2}};
    for (const Case& c : cases) EXPECT_EQ(next_columns(c.from), c.to) << c.from;
}

TEST(ConfigMenu, SortMethodStepsAndWraps) {
    struct Case {
        int from;
        int to;
    };
    // The step adds one and turns results above 3 into 0. There is no lower limit, so -98 becomes
    // -97.
    const Case cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 0}, {158, 0}, {-1, 0}, {-98, -97}};
    for (const Case& c : cases) EXPECT_EQ(next_sort_method(c.from), c.to) << c.from;
}

TEST(ConfigMenu, ThresholdConversion) {
    struct Case {
        const char* text;
        int value;
    };
    // Leading white space is skipped, one sign is accepted, and digits count up to the first other
    // character: "12ab" is 12, but "+-3" is 0. A number too large for an int stops at INT_MAX.
    const Case cases[] = {
        {"", 0},
        {"-5", -5},
        {"+7", 7},
        {"12ab", 12},
        {"ab", 0},
        {"  42", 42},
        {"\t9", 9},
        {"\r\n\v\f3", 3},
        {"-", 0},
        {"+-3", 0},
        {"--3", 0},
        {"9999", 9999},
        {"-999", -999},
        {"0", 0},
        {"007", 7},
        {"1 2", 1},
        {"\x1b"
         "5",
         0},
        {" -0", 0},
        {"\xE1"
         "1",
         0},
        {"99999999999999999999", INT_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(threshold_value(c.text), c.value) << '"' << c.text << '"';
}

TEST(ConfigMenu, FlagAndSortNameTexts) {
    struct Case {
        bool flag;
        int value;
        const char* shown;
    };
    const Case cases[] = {
        {true, 1, "[True ]"},      {true, 0, "[False]"},      {true, -98, "[False]"},    {true, 2, "[False]"},
        {false, 0, "[No sort  ]"}, {false, 1, "[Name     ]"}, {false, 2, "[Extension]"}, {false, 3, "[Size     ]"},
        {false, 4, "[]"},          {false, -1, "[]"},         {false, -98, "[]"},
    };
    for (const Case& c : cases) {
        console_model_reset(80, 25, nullptr);
        // The brackets make the padding visible and show that an unknown sort method writes
        // nothing at all.
        write_text("[");
        if (c.flag) {
            show_flag(c.value);
        } else {
            show_sort_name(c.value);
        }
        write_text("]");
        EXPECT_EQ(console_row_text(1).substr(0, std::string(c.shown).size()), c.shown) << c.value;
    }
}
