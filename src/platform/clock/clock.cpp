// The local clock and the packed date and time of a file: local time,
// seconds halved, clamped to 1980-01-01 00:00:00 .. 2107-12-31 23:59:58.
#include "platform/clock/clock.h"

#include <time.h>

namespace {

bool local_time(time_t seconds, struct tm* out) { return localtime_r(&seconds, out) != nullptr; }

// The packed date and time of local fields (known false when the local
// time could not be found, as for a year beyond what struct tm holds).
void pack_fields(bool known, int64_t seconds, const struct tm& t, uint16_t* date, uint16_t* time) {
    int year = t.tm_year + 1900;
    if (!known) year = seconds < 0 ? 1979 : 2108;
    if (year < 1980) {
        *date = static_cast<uint16_t>((0 << 9) | (1 << 5) | 1);
        *time = 0;
        return;
    }
    if (year > 2107) {
        *date = static_cast<uint16_t>((127 << 9) | (12 << 5) | 31);
        *time = static_cast<uint16_t>((23 << 11) | (59 << 5) | 29);
        return;
    }
    *date = static_cast<uint16_t>(((year - 1980) << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday);
    // A leap second (60) is packed as 58, the last even second of the minute.
    int second = t.tm_sec > 59 ? 59 : t.tm_sec;
    *time = static_cast<uint16_t>((t.tm_hour << 11) | (t.tm_min << 5) | (second / 2));
}

int64_t floor_div(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// The calendar fields of a count of seconds since 1970-01-01 00:00:00
// with no leap seconds (the proleptic Gregorian calendar, days counted
// from 0000-03-01 so that the leap day ends each year).
void civil_fields(int64_t seconds, struct tm* t) {
    int64_t days = floor_div(seconds, 86400);
    int64_t in_day = seconds - days * 86400;
    t->tm_hour = static_cast<int>(in_day / 3600);
    t->tm_min = static_cast<int>(in_day / 60 % 60);
    t->tm_sec = static_cast<int>(in_day % 60);
    days += 719468;
    int64_t era = floor_div(days, 146097);
    int64_t day_of_era = days - era * 146097;
    int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    int64_t month_from_march = (5 * day_of_year + 2) / 153;
    t->tm_mday = static_cast<int>(day_of_year - (153 * month_from_march + 2) / 5 + 1);
    int month = static_cast<int>(month_from_march < 10 ? month_from_march + 3 : month_from_march - 9);
    int64_t year = year_of_era + era * 400 + (month <= 2);
    t->tm_mon = month - 1;
    t->tm_year = static_cast<int>(year - 1900);
}

bool same_fields(const struct tm& a, const struct tm& b) {
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday && a.tm_hour == b.tm_hour &&
           a.tm_min == b.tm_min && a.tm_sec == b.tm_sec;
}

// Local time at seconds as its time plus the zone's offset there; false
// when it is not so (a zone that counts leap seconds) or is unknown.
bool plain_at(int64_t seconds, long* offset) {
    struct tm local {};
    if (!local_time(static_cast<time_t>(seconds), &local)) return false;
    struct tm civil {};
    civil_fields(seconds + local.tm_gmtoff, &civil);
    *offset = local.tm_gmtoff;
    return same_fields(local, civil);
}

// Whether local time is the time plus one offset over the whole quarter
// hour: the offset is the same at its first and last second and plain at
// both. Only a zone whose offset changed and changed back within one
// quarter hour could differ in between; the changes of the zones in the
// time-zone database lie days apart.
bool plain_span(int64_t span, int64_t* offset) {
    constexpr int64_t limit = int64_t{1} << 50;  // far beyond the years that struct tm holds
    if (span < -limit || span > limit) return false;
    long first;
    long last;
    if (!plain_at(span * 900, &first) || !plain_at(span * 900 + 899, &last) || first != last) return false;
    *offset = first;
    return true;
}

}  // namespace

void pack_file_time(int64_t seconds, uint16_t* date, uint16_t* time) {
    struct tm t {};
    bool known = local_time(static_cast<time_t>(seconds), &t);
    pack_fields(known, seconds, t, date, time);
}

// A plain span within one local day of the packed years: its date and
// the second of the day where it starts, so that a time in it needs
// neither the time-zone code nor the calendar.
void note_day(FileTimeCache* cache) {
    struct tm t {};
    civil_fields(cache->span * 900 + cache->offset, &t);
    int first_second = t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec;
    int year = t.tm_year + 1900;
    cache->one_day = first_second + 899 < 86400 && year >= 1980 && year <= 2107;
    if (!cache->one_day) return;
    cache->first_second = first_second;
    uint16_t unused;
    pack_fields(true, 0, t, &cache->date, &unused);
}

// The first time in a quarter hour goes to the time-zone code as usual;
// the second one checks the quarter hour whole, and from then on its
// times are converted by arithmetic alone.
void pack_file_time_cached(FileTimeCache* cache, int64_t seconds, uint16_t* date, uint16_t* time) {
    int64_t span = floor_div(seconds, 900);
    if (span != cache->span) {
        cache->span = span;
        cache->checked = false;
        cache->plain = false;
    } else if (!cache->checked) {
        cache->checked = true;
        cache->plain = plain_span(span, &cache->offset);
        if (cache->plain) note_day(cache);
    }
    if (!cache->plain) {
        pack_file_time(seconds, date, time);
        return;
    }
    if (cache->one_day) {
        unsigned second = static_cast<unsigned>(cache->first_second) + static_cast<unsigned>(seconds - span * 900);
        *date = cache->date;
        *time = static_cast<uint16_t>(((second / 3600) << 11) | ((second / 60 % 60) << 5) | (second % 60 / 2));
        return;
    }
    struct tm t {};
    civil_fields(seconds + cache->offset, &t);
    pack_fields(true, seconds, t, date, time);
}

void get_date(int* year, int* month, int* day) {
    struct tm t {};
    local_time(::time(nullptr), &t);
    *year = t.tm_year + 1900;
    *month = t.tm_mon + 1;
    *day = t.tm_mday;
}

void get_time(int* hour, int* minute, int* second, int* hundredths) {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    struct tm t {};
    local_time(now.tv_sec, &t);
    *hour = t.tm_hour;
    *minute = t.tm_min;
    *second = t.tm_sec;
    *hundredths = static_cast<int>(now.tv_nsec / 10000000);
}
