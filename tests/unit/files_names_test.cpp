// Name patterns, names in code page 437, path splitting, packed file times.
#include <gtest/gtest.h>
#include <time.h>

#include <cstdlib>
#include <string>

#include "platform/clock/clock.h"
#include "platform/files/files.h"
#include "platform/files/names.h"
#include "support/split_path.h"

// Checks name_matches, the conversion to code page 437, split_path and pack_file_time, mostly by
// running tables of inputs against expected results, and then the ranges of the clock calls. The
// matching, conversion and splitting tests need no set-up. Packing depends on the local time zone,
// so those tests hold a UtcZone, which sets TZ and puts it back at the end of the scope. The
// helpers packed_date and packed_time build the expected values from readable dates.
TEST(FilesNameMatch, Table) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // A dot in the pattern may match nothing at the end of the name, if at most stars follow it:
    // "A*.*" takes "A" and "*." takes "README", but "*." refuses "A.TXT". Brackets and backslashes
    // are ordinary characters. '?' takes exactly one character, so a two-byte é needs one '?', not
    // two.
    const Case cases[] = {
        {"*.*", "A.TXT", true},
        {"*.*", "README", true},
        {"*.*", ".profile", true},
        {"*.*", "a.b.c", true},
        {"*.*", ".", true},
        {"*.*", "..", true},
        {"A*.*", "A", true},
        {"A*.*", "AB", true},
        {"A*.*", "A.TXT", true},
        {"A*.*", "a.b.c", true},
        {"A*.*", "BA", false},
        {"A*.*", "B.A", false},
        {"*.EXE", "x.exe", true},
        {"*.EXE", "x.exe.bak", false},
        {"*.EXE", "xexe", false},
        {"*.EXE", "a.b.EXE", true},
        {"?", "a", true},
        {"?", "", false},
        {"?", "ab", false},
        {"??.C", "ab.c", true},
        {"?", "\xC3\xA9", true},  // one UTF-8 character
        {"??", "\xC3\xA9", false},
        {"?", "\xFF", true},    // one byte that is not UTF-8
        {"??", "\xC3x", true},  // a lone lead byte is a character of its own
        {"[ab]", "a", false},
        {"[ab]", "[AB]", true},
        {"a\\b", "A\\B", true},
        {"*.", "README", true},
        {"*.", "A.TXT", false},
        {"A.", "A", true},
        {"A.", "AB", false},
        {".", ".", true},
        {".", "a", false},
        {"..", "..", true},
        {"..", ".", false},
        {"readme.txt", "README.TXT", true},
        {"readme.txt", "readme.txt2", false},
        {"readme", "readme.txt", false},
        {"\xC3\xA9", "\xC3\x89", false},  // é and É: only a-z fold
        {"*", "", true},
        {"*", "anything.at.all", true},
        {"a*b*c", "aXbYc", true},
        {"a*b*c", "aXbYcZ", false},
        {"*a", "bab", false},
        {"*ab", "aaab", true},
        {"", "a", false},
    };
    for (const Case& c : cases) EXPECT_EQ(name_matches(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
}

TEST(FilesNameMatch, LongNamesStayFast) {
    // Exponential backtracking would not finish this within the test's life.
    std::string name(4000, 'a');
    std::string pattern;
    for (int k = 0; k < 60; k++) pattern += "*a";
    // The name has no 'b', so a matcher that retried each way of sharing 4000 letters among 60
    // stars would have to go through them all before giving up.
    EXPECT_FALSE(name_matches((pattern + "b").c_str(), name.c_str()));
    // The 60 letters of the pattern use 60 of the 4000, and the stars take up the other 3940.
    EXPECT_TRUE(name_matches(pattern.c_str(), name.c_str()));
    std::string long_name = std::string(250, 'x') + ".txt";
    EXPECT_TRUE(name_matches("*.TXT", long_name.c_str()));
    EXPECT_TRUE(name_matches(long_name.c_str(), long_name.c_str()));
}

TEST(FilesNameToCp437, Table) {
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
        // convert_name returns the length it wrote. Both arguments are evaluated before the string
        // is built, so the buffer is filled by the time it is read.
        EXPECT_EQ(std::string(record_name, convert_name(c.bytes.data(), c.bytes.size(), record_name)), c.shown);
    }

    // A text of any length whole; a found name at most 255 characters.
    std::string long_name;
    // The limit counts characters after conversion, not bytes, so this text of 400 bytes still
    // fits in 255.
    for (int k = 0; k < 200; k++) long_name += "\xC3\xA9";  // 200 characters in 400 bytes
    EXPECT_EQ(text_to_cp437(long_name.data(), long_name.size()), std::string(200, '\x82'));
    std::string too_long(5000, 'n');
    EXPECT_EQ(text_to_cp437(too_long.data(), too_long.size()), too_long);
    EXPECT_EQ(convert_name(too_long.data(), too_long.size(), record_name), 255u);
}

TEST(FilesSplitPath, Table) {
    struct Case {
        const char* path;
        const char* drive;
        const char* directory;
        const char* name;
        const char* extension;
    };
    // The parts put together give the path again, so the directory keeps its last slash and the
    // extension its dot. The last dot of the final part starts the extension, which leaves
    // ".profile" with an empty name. A final "." or ".." counts as directory, and the dot in
    // "dir.d/file" belongs to the directory.
    const Case cases[] = {
        {"C:\\OS2\\CMD.EXE", "C:", "\\OS2\\", "CMD", ".EXE"},
        {"README", "", "", "README", ""},
        {"a.b.c", "", "", "a.b", ".c"},
        {".profile", "", "", "", ".profile"},
        {"x/y/.bashrc", "", "x/y/", "", ".bashrc"},
        {".", "", ".", "", ""},
        {"..", "", "..", "", ""},
        {"C:\\DIR\\..", "C:", "\\DIR\\..", "", ""},
        {"name.", "", "", "name", "."},
        {"D:file.txt", "D:", "", "file", ".txt"},
        {"dir.d/file", "", "dir.d/", "file", ""},
    };
    for (const Case& c : cases) {
        SplitPath parts;
        split_path(c.path, &parts);
        EXPECT_EQ(parts.drive, c.drive) << c.path;
        EXPECT_EQ(parts.directory, c.directory) << c.path;
        EXPECT_EQ(parts.name, c.name) << c.path;
        EXPECT_EQ(parts.extension, c.extension) << c.path;
    }
}

namespace {

// Makes UTC the local zone while it lives and then restores the earlier TZ, or its absence, which
// had remembers.
struct UtcZone {
    std::string previous;
    bool had;
    UtcZone() {
        const char* tz = std::getenv("TZ");
        had = tz != nullptr;
        // Copied at once, because the setenv that follows may invalidate the pointer from getenv.
        if (had) previous = tz;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    ~UtcZone() {
        if (had)
            setenv("TZ", previous.c_str(), 1);
        else
            unsetenv("TZ");
        // Without this the C library could go on using the zone it read while TZ was UTC.
        tzset();
    }
};

// Years since 1980 sit above bit 8, the month in bits 5 to 8 and the day in bits 0 to 4. For
// 1994-03-18 that is 14 * 512 + 3 * 32 + 18 = 7282. Seven bits of year end at 1980 + 127 = 2107.
uint16_t packed_date(int year, int month, int day) {
    return static_cast<uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}
// The hour starts at bit 11 and the minute at bit 5; the low five bits hold half the seconds, so
// 59 is kept as 29 and reads back as 58.
uint16_t packed_time(int hour, int minute, int second) {
    return static_cast<uint16_t>((hour << 11) | (minute << 5) | (second / 2));
}

}  // namespace

TEST(FilesPackFileTime, LocalTimeWithClamps) {
    UtcZone utc;
    struct Case {
        int64_t seconds;
        uint16_t date;
        uint16_t time;
    };
    // Times outside the packed range stop at its ends: anything earlier gives the first moment of
    // 1980, anything later 23:59:58 on the last day of 2107.
    const Case cases[] = {
        {315532800, packed_date(1980, 1, 1), packed_time(0, 0, 0)},  // 1980-01-01 00:00:00
        {315532799, packed_date(1980, 1, 1), packed_time(0, 0, 0)},  // one second before: clamped
        {0, packed_date(1980, 1, 1), packed_time(0, 0, 0)},
        {-100000000000LL, packed_date(1980, 1, 1), packed_time(0, 0, 0)},
        {763957805, packed_date(1994, 3, 18), packed_time(2, 30, 5)},  // odd second halved
        {1700000000, packed_date(2023, 11, 14), packed_time(22, 13, 20)},
        {4354819199LL, packed_date(2107, 12, 31), packed_time(23, 59, 58)},  // 2107-12-31 23:59:59
        {4354819200LL, packed_date(2107, 12, 31), packed_time(23, 59, 58)},  // 2108: clamped
        {100000000000000LL, packed_date(2107, 12, 31), packed_time(23, 59, 58)},
    };
    for (const Case& c : cases) {
        // Both start at 1, which no row expects, so an output left unwritten fails the comparison.
        uint16_t date = 1, time = 1;
        pack_file_time(c.seconds, &date, &time);
        EXPECT_EQ(date, c.date) << c.seconds;
        EXPECT_EQ(time, c.time) << c.seconds;
    }
}

TEST(FilesPackFileTime, FollowsTheLocalZone) {
    UtcZone utc;
    // The guard saved the earlier TZ already, so changing it again here is undone at the end too.
    // EST5 is five hours behind UTC and has no summer time.
    setenv("TZ", "EST5", 1);
    tzset();
    uint16_t date, time;
    // In UTC this moment is already 04:59:59 on the first day of 1980, so the clamp to midnight
    // shows that the limit is applied to local time.
    pack_file_time(315532800 + 5 * 3600 - 1, &date, &time);  // 1979-12-31 23:59:59 local
    EXPECT_EQ(date, packed_date(1980, 1, 1));
    EXPECT_EQ(time, 0);
    pack_file_time(1700000000, &date, &time);
    // 22:13:20 UTC less five hours.
    EXPECT_EQ(time, packed_time(17, 13, 20));
}

TEST(FilesClock, DateAndTimeAreSane) {
    int year, month, day, hour, minute, second, hundredths;
    get_date(&year, &month, &day);
    get_time(&hour, &minute, &second, &hundredths);
    EXPECT_GE(year, 2020);
    EXPECT_TRUE(month >= 1 && month <= 12 && day >= 1 && day <= 31);
    // A second of 60 is allowed for a leap second.
    EXPECT_TRUE(hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 60);
    EXPECT_TRUE(hundredths >= 0 && hundredths <= 99);
}
