// The local clock and the packed date and time of a file: local time,
// seconds halved, clamped to 1980-01-01 00:00:00 .. 2107-12-31 23:59:58.
#include <time.h>

#include "platform/files.h"

namespace {

bool local_time(time_t seconds, struct tm* out) { return localtime_r(&seconds, out) != nullptr; }

}  // namespace

void pack_file_time(int64_t seconds, uint16_t* date, uint16_t* time) {
    struct tm t {};
    bool known = local_time(static_cast<time_t>(seconds), &t);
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
