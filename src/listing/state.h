// The listing's process-wide state, set by the run's steps in their order:
// what is listed (the drive and the pattern), the drive's figures, the
// screen's height, the entries found with their count and byte totals, and
// the columns laid out over them. Defined in listing/state.cpp.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "listing/entry.h"

// The drive before a path argument or the current directory chose one.
inline constexpr int no_drive = -1000;

// What the run lists: the drive (0 for A) and the search pattern.
extern int drive;
extern std::string file_spec;
// The pattern the scan reads and the drive figures describe: file_spec, but
// for the current directory (no path, or an empty one), which file_spec
// shows by its absolute path, "*.*" below "." (a folder above it may not be
// searchable, or a mount over one may hide it).
const std::string& scan_pattern();
// Marks file_spec, as it stands now, as the current directory's.
void mark_current_directory_spec();

// The drive's figures, read once before the scan.
extern int32_t sector_size;
extern uint64_t drive_total_bytes;
extern uint64_t drive_free_bytes;

// The screen's height in rows when the run began.
extern int screen_rows;
// rows_advanced() when the listing's output began (the header): its first
// page is counted from there.
extern long rows_before_listing;

// The scan's results: the entries in display order (the scan keeps them
// until it scans again), how many are listed (the entries' count), and the
// bytes of every match (listed or not) as found and as allocated.
extern std::vector<const Entry*> listed_entries;
extern int32_t entry_count;
extern float total_bytes;
extern float allocated_bytes;

// The entries of one column: the positions [begin, end) of listed_entries.
struct ColumnRange {
    int32_t begin;
    int32_t end;
};
// Each column's entries, set by the layout for the columns in use; the
// renderer reads them and changes nothing.
extern ColumnRange column_ranges[6];
