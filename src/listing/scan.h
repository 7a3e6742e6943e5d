// The directory scan: one Entry per match, the counts and the byte totals.
#pragma once
#include <cstddef>
#include <cstdint>

#include "listing/entry.h"
#include "platform/console/console.h"

struct FindRecord;

void scan_directory();
ColourPair extension_colour(char* ext);

// Fills every field of the entry of one match but its name (left null) and
// returns the length of the name part, the found name up to its last dot:
// 0 for ".", ".." and a name whose only dot is first. An ordinary file's
// extension text is filled with blanks by the lookup of its colour.
size_t fill_entry(const FindRecord& record, Entry* entry);

// The size rounded up to whole sectors (a size of whole sectors as it is).
uint64_t allocated_size(int64_t size, int32_t sector);

// The scan in its three steps, for callers that supply the matches:
// begin_scan sets entry_count to 0 and forgets the entries of an earlier
// scan, add_match counts one match in both totals and keeps it when it has
// a name part, end_scan sets listed_entries to the kept matches' entries in
// the order of sort_method.
void begin_scan();
void add_match(const FindRecord& record);
void end_scan();
