// The directory scan: one entry record per match, the counts and the byte
// totals, the records in display order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "listing/entry.h"
#include "listing/state.h"

struct FindRecord;
struct SearchTerm;

// The entries of every match of the search terms (one directory's) that
// the settings' attribute mask lets through, counted and sorted by their
// sort method; none, with the failure's reason, when the directory could
// not be read.
ListedEntries scan_directory(const std::vector<SearchTerm>& terms, const Config& settings);

// Fills every field of the entry of one match but its name (left null) and
// returns the length of the name part, the found name up to its last dot
// (all of a name whose only dot is first, such as .bashrc): 0 for "." and
// "..". The extension of an entry that takes its colour from the extension
// table is filled with blanks to three characters, as the table and the
// extension order see it. An extension that is not plain ASCII goes to
// ext_text (ext_text_capacity bytes; else it is left empty), to be kept
// behind the name.
size_t fill_entry(const FindRecord& record, Entry* entry, char* ext_text);

// The scan's two steps, for callers that supply the matches: add_match
// keeps a match that has a name part (a long extension whole beside it),
// counts it in both totals (its size, and what it takes on the disk) and
// measures its texts for the widest; end_scan sets the display order of
// the kept matches by a sort method.
void add_match(const FindRecord& record, ListedEntries* entries);
void end_scan(ListedEntries* entries, int sort_method);
