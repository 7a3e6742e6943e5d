// The directory scan: one Entry per match, the counts and the byte totals.
#pragma once
#include <cstdint>

#include "listing/entry.h"

struct FindRecord;

void scan_directory();
ColourPair extension_colour(char* ext);

// Fills every text, both colours and the size of an entry from one match;
// the name part is empty for ".", ".." and a name whose only dot is first.
void make_entry(const FindRecord& record, Entry* entry);

// "%6li" of the size up to 999998, "%5.2fM" of size / 1048576.0 from
// 999999; out holds at least 24 characters.
void format_size(int64_t size, char* out);

// The size rounded up to whole sectors (a size of whole sectors as it is).
uint64_t allocated_size(int64_t size, int32_t sector);

// The scan in its three steps, for callers that supply the matches:
// begin_scan sets entry_count to 0, add_match counts one match in both
// totals and keeps it when it has a name part, end_scan appends the kept
// matches' entries to main_list in the order of sort_method.
void begin_scan();
void add_match(const FindRecord& record);
void end_scan();
