// The texts an entry is drawn with: the size text against printf, and the
// date and time of packed fields.
#include "listing/entry_texts.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "support/entries.h"

namespace {

std::string printf_size(int64_t size) {
    char text[64];
    if (size <= 999998) {
        std::snprintf(text, sizeof text, "%6" PRId64, size);
    } else {
        std::snprintf(text, sizeof text, "%5.2fM", static_cast<double>(size) / 1048576.0);
    }
    return text;
}

std::string our_size(int64_t size) {
    char text[24];
    format_size(size, text);
    return text;
}

}  // namespace

TEST(EntryTexts, SizeTexts) {
    struct Case {
        int64_t size;
        const char* text;
    };
    const Case cases[] = {
        {0, "     0"},
        {999998, "999998"},
        {999999, " 0.95M"},
        {1048576, " 1.00M"},
        {104852357, "99.99M"},
        {104852358, "100.00M"},
        {5368709120, "5120.00M"},
        {1179648, " 1.12M"},
        {INT64_MAX, "8796093022208.00M"},
    };
    for (const Case& c : cases) EXPECT_EQ(our_size(c.size), c.text) << c.size;
}

TEST(EntryTexts, SizeTextsEqualPrintf) {
    std::vector<int64_t> sizes;
    for (int64_t s = 0; s < 2000; s++) sizes.push_back(s);
    for (int64_t s = 999000; s < 1001000; s++) sizes.push_back(s);
    std::mt19937_64 random(7);
    for (int k = 0; k < 50000; k++) {
        // Around the halfway points of the hundredths, ties included.
        uint64_t hundredths = random() % 100000000;
        int64_t middle = static_cast<int64_t>(((hundredths * 2 + 1) << 20) / 200);
        for (int64_t d = -2; d <= 2; d++) sizes.push_back(middle + d);
        sizes.push_back(static_cast<int64_t>(random() >> (random() % 64)));
    }
    for (int64_t odd = 1; odd < 20001; odd += 2) sizes.push_back(odd << 17);  // exact halves
    for (int64_t d = -3; d <= 3; d++) {
        sizes.push_back((int64_t{1} << 53) + d);
        sizes.push_back(INT64_MAX + (d <= 0 ? d : -d - 3));
    }
    for (int64_t size : sizes) {
        ASSERT_EQ(our_size(size), printf_size(size)) << size;
    }
}

TEST(EntryTexts, DateAndTimeTexts) {
    struct Case {
        int year, month, day, hour, minute, second;
        const char* date;
        const char* time;
    };
    const Case cases[] = {
        {1999, 12, 31, 12, 59, 58, "12-31-99", "12:59"}, {2000, 1, 1, 0, 0, 0, "01-01-00", "00:00"},
        {1980, 1, 1, 23, 5, 0, "01-01-80", "23:05"},     {2099, 6, 9, 9, 9, 9, "06-09-99", "09:09"},
        {2100, 3, 15, 17, 5, 0, "03-15-00", "17:05"},    {2107, 12, 31, 23, 59, 58, "12-31-07", "23:59"},
    };
    for (const Case& c : cases) {
        char text[9];
        make_date_text(packed_date(c.year, c.month, c.day), text);
        EXPECT_STREQ(text, c.date) << c.year;
        make_time_text(packed_time(c.hour, c.minute, c.second), text);
        EXPECT_STREQ(text, c.time) << c.year;
    }
}
