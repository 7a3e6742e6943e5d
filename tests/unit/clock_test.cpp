// The local clock and packed file times: local time with its clamps, and
// the quarter-hour cache against localtime_r across offset changes.
#include "platform/clock/clock.h"

#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "support/entries.h"

namespace {

// Sets TZ for one scope, and puts the previous one back.
struct Zone {
    std::string previous;
    bool had;
    explicit Zone(const char* tz) {
        const char* old = std::getenv("TZ");
        had = old != nullptr;
        if (had) previous = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~Zone() {
        if (had)
            setenv("TZ", previous.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
};

// Packs each time through the cache and plainly; true when the cache took
// its arithmetic path at least once.
bool expect_same_times(const char* tz, const std::vector<int64_t>& times) {
    FileTimeCache cache;
    bool used = false;
    for (int64_t t : times) {
        uint16_t date = 0, time = 0, plain_date = 1, plain_time = 1;
        pack_file_time_cached(&cache, t, &date, &time);
        used = used || cache.plain;
        pack_file_time(t, &plain_date, &plain_time);
        EXPECT_EQ(date, plain_date) << tz << " at " << t;
        EXPECT_EQ(time, plain_time) << tz << " at " << t;
        if (date != plain_date || time != plain_time) break;
    }
    return used;
}

// Every 13 seconds from two days before the instant to two days after it,
// forward, then backward, then a few at a time in shuffled quarter hours.
std::vector<int64_t> around(int64_t instant) {
    std::vector<int64_t> times;
    for (int64_t t = instant - 2 * 86400; t <= instant + 2 * 86400; t += 13) times.push_back(t);
    for (int64_t t = instant + 86400; t >= instant - 86400; t -= 29) times.push_back(t);
    std::mt19937_64 random(static_cast<uint64_t>(instant));
    for (int k = 0; k < 4000; k++) {
        int64_t t = instant - 86400 + static_cast<int64_t>(random() % (2 * 86400));
        for (int repeat = 0; repeat < 3; repeat++) times.push_back(t + static_cast<int64_t>(random() % 900) - 450);
    }
    return times;
}

bool zone_installed(const char* name) {
    return access((std::string("/usr/share/zoneinfo/") + name).c_str(), R_OK) == 0;
}

}  // namespace

TEST(PackFileTime, LocalTimeWithClamps) {
    Zone utc("UTC");
    struct Case {
        int64_t seconds;
        uint16_t date;
        uint16_t time;
    };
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
        uint16_t date = 1, time = 1;
        pack_file_time(c.seconds, &date, &time);
        EXPECT_EQ(date, c.date) << c.seconds;
        EXPECT_EQ(time, c.time) << c.seconds;
    }
}

TEST(PackFileTime, FollowsTheLocalZone) {
    Zone utc("UTC");
    setenv("TZ", "EST5", 1);
    tzset();
    uint16_t date, time;
    pack_file_time(315532800 + 5 * 3600 - 1, &date, &time);  // 1979-12-31 23:59:59 local
    EXPECT_EQ(date, packed_date(1980, 1, 1));
    EXPECT_EQ(time, 0);
    pack_file_time(1700000000, &date, &time);
    EXPECT_EQ(time, packed_time(17, 13, 20));
}

TEST(Clock, DateAndTimeAreSane) {
    int year, month, day, hour, minute, second, hundredths;
    get_date(&year, &month, &day);
    get_time(&hour, &minute, &second, &hundredths);
    EXPECT_GE(year, 2020);
    EXPECT_TRUE(month >= 1 && month <= 12 && day >= 1 && day <= 31);
    EXPECT_TRUE(hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 60);
    EXPECT_TRUE(hundredths >= 0 && hundredths <= 99);
}

TEST(FileTimeCache, FileTimeCacheIsLocaltimeAcrossOffsetChanges) {
    struct Case {
        const char* tz;
        std::vector<int64_t> instants;
    };
    const Case cases[] = {
        {"UTC", {0, 315532800, 1700000000, 4354819200LL}},
        // Summer time starts and ends; the packed range starts in local time.
        {"Europe/Berlin", {1616893200, 1635642000, 315532800 - 3600, 1000000000}},
        // Half-hour zones, one with summer time, one without; local midnight
        // falls inside a UTC quarter hour nowhere, but the offsets differ.
        {"Australia/Adelaide", {1617467400, 1633192200, 4354819200LL - 37800}},
        {"Asia/Kolkata", {1609439400, 1625077800}},
        {"Asia/Kathmandu", {504901800, 1700000000}},           // +5:30 to +5:45 in 1986
        {"Australia/Lord_Howe", {1617463800, 1633188600}},     // a half hour of summer time
        {"America/St_Johns", {1289097060, 1300000000}},        // changes at 0:01 local, inside a quarter hour
        {"EST5EDT,M3.2.0,M11.1.0", {1615705200, 1636264800}},  // a rule string
        {"XYZ-1:00:30", {1700000000, 315532800 - 3630}},       // an offset with seconds: days start mid-span
    };
    for (const Case& c : cases) {
        Zone zone(c.tz);
        bool used = false;
        for (int64_t instant : c.instants) used = expect_same_times(c.tz, around(instant)) || used;
        EXPECT_TRUE(used) << c.tz << ": the cache never took its own path";
    }
}

TEST(FileTimeCache, FileTimeCacheStepsAsideForLeapSecondsAndOutOfRange) {
    if (zone_installed("right/Europe/Berlin")) {
        // A zone that counts leap seconds: local time is not the time plus
        // an offset, so every time goes to localtime_r.
        Zone zone("right/Europe/Berlin");
        EXPECT_FALSE(expect_same_times("right/Europe/Berlin", around(1483228826)));  // 2016-12-31 23:59:60 UTC
    }
    Zone zone("Europe/Berlin");
    std::vector<int64_t> extremes = {INT64_MIN, INT64_MIN + 1,     -100000000000000LL, -1,       0,
                                     1,         100000000000000LL, INT64_MAX - 1,      INT64_MAX};
    for (int64_t t : std::vector<int64_t>(extremes)) extremes.push_back(t);  // each twice: the second is a cache hit
    expect_same_times("Europe/Berlin", extremes);
}
