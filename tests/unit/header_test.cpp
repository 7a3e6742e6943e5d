// The time and number texts of the header and summary.
#include <gtest/gtest.h>

#include "listing/header.h"

TEST(HeaderTime, TwelveHourClock) {
    struct Case { int hour, minute, second; const char* text; };
    const Case cases[] = {
        {0, 15, 30, "12:15:30am"}, {12, 0, 0, "12:00:00pm"}, {23, 59, 59, "11:59:59pm"},
        {9, 5, 7, "9:05:07am"},    {11, 59, 59, "11:59:59am"}, {13, 0, 1, "1:00:01pm"},
        {0, 0, 0, "12:00:00am"},
    };
    for (const Case& c : cases) EXPECT_EQ(time_text(c.hour, c.minute, c.second), c.text) << c.hour;
}

TEST(SummaryNumber, RoundedWithAndWithoutCommas) {
    struct Case { float value; const char* plain; const char* grouped; };
    const Case cases[] = {
        {0.0f, "0", "0"},
        {512.0f, "512", "512"},
        {999.0f, "999", "999"},
        {1000.0f, "1000", "1,000"},
        {1024.0f, "1024", "1,024"},
        {1234567.0f, "1234567", "1,234,567"},
        {104857600.0f, "104857600", "104,857,600"},
        // Single precision: the nearest value it holds.
        {1234567890.0f, "1234567936", "1,234,567,936"},
        {16777217.0f, "16777216", "16,777,216"},
        {2.5f, "2", "2"},
        {3.5f, "4", "4"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(number_text(c.value, false), c.plain) << c.plain;
        EXPECT_EQ(number_text(c.value, true), c.grouped) << c.plain;
    }
    EXPECT_EQ(number_text(-1234.0f, true), "-1,234");
}
