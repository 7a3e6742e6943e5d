// The texts an entry is drawn with: the size text against printf, the
// date and time of packed fields, and the extension table's lookup.
#include "listing/entry_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "config/settings.h"
#include "support/entries.h"

namespace {

// The size text by its definition, through printf: the first unit whose
// "%5.2f" or else "%5.1f" text with the letter fits 6 characters.
std::string printf_size(int64_t size) {
    char text[64];
    // Up to 999998 the plain number is set right in 6 columns. 999999 would fit as well but
    // already takes a unit: 999999 / 1048576 is 0.9537, so " 0.95M".
    if (size <= 999998) {
        std::snprintf(text, sizeof text, "%6" PRId64, size);
        return text;
    }
    int shift = 20;
    for (char letter : std::string("MGTPE")) {
        // The divisor is a power of two, so the division itself adds no rounding and printf sees
        // the exact binary value. 1179648 gives exactly 1.125, which goes to the even digit, 1.12.
        double value = static_cast<double>(size) / static_cast<double>(uint64_t{1} << shift);
        // Two decimals fit up to 99.99. 100.00M has 7 characters, so the second form gives 100.0M.
        // From 999.95 on, that one rounds to 1000.0M, 7 characters again, and the next unit is
        // tried: 1048523572 becomes " 0.98G".
        for (const char* form : {"%5.2f%c", "%5.1f%c"}) {
            std::snprintf(text, sizeof text, form, value, letter);
            if (std::strlen(text) <= 6) return text;
        }
        shift += 10;
    }
    return "none";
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
    constexpr int64_t MiB = int64_t{1} << 20, GiB = MiB << 10, TiB = GiB << 10;
    const Case cases[] = {
        {0, "     0"},
        {999998, "999998"},
        {999999, " 0.95M"},
        {MiB, " 1.00M"},
        {1179648, " 1.12M"},  // 1.125: an exact half, to even
        {104852357, "99.99M"},
        {104852358, "100.0M"},
        {999 * MiB, "999.0M"},
        {1048523571, "999.9M"},  // 999.95 MiB less a fraction of a byte
        {1048523572, " 0.98G"},  // 999.95 MiB and a fraction
        {25 * (GiB >> 3), " 3.12G"},
        {27 * (GiB >> 3), " 3.38G"},
        {5 * GiB, " 5.00G"},
        {107368813690, "99.99G"},
        {107368813691, "100.0G"},
        {300 * GiB, "300.0G"},
        {2 * TiB, " 2.00T"},
        {TiB << 10, " 1.00P"},
        {INT64_MAX, " 8.00E"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(our_size(c.size), c.text) << c.size;
        EXPECT_EQ(printf_size(c.size), c.text) << c.size;
    }
}

TEST(EntryTexts, SizeTextsEqualPrintf) {
    std::vector<int64_t> sizes;
    for (int64_t s = 0; s < 2000; s++) sizes.push_back(s);
    for (int64_t s = 999000; s < 1001000; s++) sizes.push_back(s);
    // The seed is fixed, so each run compares the same sizes and a failure can be repeated.
    std::mt19937_64 random(7);
    for (int shift = 20; shift <= 60; shift += 10) {
        // Around the halfway points of the tenths and hundredths of each
        // unit, and the exact halves (odd multiples of an eighth of it).
        uint64_t room = uint64_t{1} << (61 - shift);
        // 10 aims at the borders of one decimal, 100 at those of two.
        for (uint64_t scale : {10, 100}) {
            for (int k = 0; k < 10000; k++) {
                uint64_t step = random() % std::min<uint64_t>(room, 100000 * scale);
                // (step + 1/2) / scale units, in integers. With shift 20, scale 100 and step 9999
                // it is (19999 << 19) / 100 = 104852357, the last size shown as 99.99M. The
                // division truncates, so the neighbours on both sides are taken too. room keeps
                // the shifted value below 2^61.
                auto middle = static_cast<int64_t>(((step * 2 + 1) << (shift - 1)) / scale);
                for (int64_t d = -2; d <= 2; d++) sizes.push_back(middle + d);
            }
        }
        for (int64_t odd = 1; odd < 20001 && static_cast<uint64_t>(odd) < room * 4; odd += 2) {
            sizes.push_back(odd << (shift - 3));
        }
    }
    // Shifting by a random count spreads the sizes over the magnitudes. With a count of 0 the top
    // bit may stay set, so negative sizes are compared too; they take the plain number's branch.
    for (int k = 0; k < 50000; k++) sizes.push_back(static_cast<int64_t>(random() >> (random() % 64)));
    // Near 2^53 a double stops holding each integer. At the top, d above 0 goes on downwards
    // (INT64_MAX - 4 to - 6), so nothing overflows.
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
        // Eight characters and the terminator; the time reuses the same buffer. The year shows its
        // last two digits, so 2000 and 2100 both give "00".
        char text[9];
        make_date_text(packed_date(c.year, c.month, c.day), text);
        EXPECT_STREQ(text, c.date) << c.year;
        make_time_text(packed_time(c.hour, c.minute, c.second), text);
        EXPECT_STREQ(text, c.time) << c.year;
    }
}

TEST(EntryTexts, ExtensionColourFoldsCase) {
    Config config = default_settings();
    // A foreground of its own for each slot, so the colour returned tells which slot matched.
    for (int k = 0; k < 10; k++) config.ext_colour[k] = {20 + k, 6};
    config.default_file_colour = {1, 5};
    // Four bytes, to take the terminator along. A blank extension has to match the blank slot,
    // while "ht " must not match HTM on its first two letters.
    std::memcpy(config.ext_name[4], "   ", 4);
    std::memcpy(config.ext_name[5], "HTM", 4);
    struct Case {
        const char* ext;
        int table_index;  // -1: the default file colour
    };
    const Case cases[] = {{"exe", 0}, {"Cmd", 1}, {"   ", 4}, {"hTm", 5}, {"c  ", -1}, {"ht ", -1}};
    for (const Case& c : cases) {
        ColourPair expected = c.table_index < 0 ? config.default_file_colour : config.ext_colour[c.table_index];
        ColourPair colour = extension_colour(c.ext, config);
        EXPECT_EQ(colour.foreground, expected.foreground) << c.ext;
        EXPECT_EQ(colour.background, expected.background) << c.ext;
    }
}
