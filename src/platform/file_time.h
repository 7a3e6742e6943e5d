// Packed file times for a run of many files: a cache of the local offset
// over the last quarter hour seen, so that most files need no time-zone
// lookup of their own.
#pragma once
#include <cstdint>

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
