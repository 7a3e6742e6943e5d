// The directory scan: one Entry per match, the counts and the byte totals.
#pragma once
#include <cstdint>

#include "listing/entry.h"
#include "platform/console.h"

struct FindRecord;

void scan_directory();
ColourPair extension_colour(char* ext);

// Fills the entry of one match, its name part into name (256 bytes), to
// which the entry then points; the name part is empty for ".", ".." and a
// name whose only dot is first.
void make_entry(const FindRecord& record, Entry* entry, char* name);

// The size rounded up to whole sectors (a size of whole sectors as it is).
uint64_t allocated_size(int64_t size, int32_t sector);

// The scan in its three steps, for callers that supply the matches:
// begin_scan sets entry_count to 0, add_match counts one match in both
// totals and keeps it when it has a name part, end_scan appends the kept
// matches' entries to main_list in the order of sort_method.
void begin_scan();
void add_match(const FindRecord& record);
void end_scan();
