// The local clock, and file times as the packed local date and time of a
// listing: one at a time, or for a run of many files through a cache of the
// local offset over the last quarter hour seen, so that most files need no
// time-zone lookup of their own.
#pragma once
#include <cstdint>

void get_date(int* year, int* month, int* day);
void get_time(int* hour, int* minute, int* second, int* hundredths);

// A file time (seconds since the epoch) as the packed local date and time,
// clamped to 1980-01-01 00:00:00 and 2107-12-31 23:59:58.
void pack_file_time(int64_t seconds, uint16_t* date, uint16_t* time);

struct FileTimeCache {
    int64_t span = INT64_MIN;  // the quarter hour last seen (seconds / 900, rounded down)
    bool checked = false;      // the span has been looked at whole
    bool plain = false;        // ... and local time there is its time plus offset
    int64_t offset = 0;
    bool one_day = false;      // ... and within one local day of the years packed:
    uint16_t date = 0;         // that day, packed,
    int32_t first_second = 0;  // and the local second of the day where the span starts
};

// What pack_file_time gives for seconds, faster when files share a
// quarter hour of UTC.
void pack_file_time_cached(FileTimeCache* cache, int64_t seconds, uint16_t* date, uint16_t* time);
