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
// returns the length of the name part, the found name up to its last dot
// (all of a name whose only dot is first, such as .bashrc): 0 for "." and
// "..". An ordinary file's extension text is filled with blanks by the
// lookup of its colour. An extension that is not plain ASCII goes to
// ext_text (ext_text_capacity bytes; else it is left empty), to be kept
// behind the name.
size_t fill_entry(const FindRecord& record, Entry* entry, char* ext_text);

// The size rounded up to whole sectors (a size of whole sectors as it is).
uint64_t allocated_size(int64_t size, int32_t sector);

// The scan in its three steps, for callers that supply the matches:
// begin_scan sets entry_count to 0 and forgets the entries of an earlier
// scan, add_match keeps a match that has a name part and counts it in both
// totals, end_scan sets listed_entries to the kept matches' entries in the
// order of sort_method.
void begin_scan();
void add_match(const FindRecord& record);
void end_scan();
