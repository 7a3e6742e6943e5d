// One listing run's state, in one value that the run's steps take in their
// order: what is listed (the drive, the pattern shown and the pattern
// read), the drive's figures, the width laid out for, the screen's height
// and where the listing began, the entries found with their count, byte
// totals and widest texts, and the columns laid out over them.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "listing/entry.h"

// What the run lists, as the path arguments (or the current directory)
// leave it.
struct ListedPath {
    int drive = 0;  // numbered as in platform/files/files.h: 0 for A
    // The pattern as the header shows it: the argument and its completion,
    // or the current directory by its absolute path.
    std::string file_spec;
    // The pattern the scan reads and the drive figures describe: file_spec,
    // but "*.*" (below ".") for the current directory, since a folder above
    // it may not be searchable, or a mount over one may hide it.
    std::string pattern_read;
};

// The listed drive's figures, read once before the scan. The bytes are
// products of two 64-bit figures, held whole: a file system may report
// more than 2^64 bytes.
using DriveBytes = unsigned __int128;
struct DriveFigures {
    int32_t sector_size = 0;
    DriveBytes total_bytes = 0;
    DriveBytes free_bytes = 0;
};

// The scan's entry records and the texts they point at, in blocks that
// never move: the scan grows without copying, and holds no more than the
// matches need. listing/scan.cpp fills them.
struct EntryStore {
    std::vector<std::unique_ptr<Entry[]>> record_blocks;
    size_t record_count = 0;
    std::vector<std::unique_ptr<char[]>> name_blocks;
    size_t name_room = 0;  // bytes left in the last name block
};

// The widest texts of the listed entries in terminal columns, as the scan
// finds them: the name parts of names with an extension and of names
// without one, and the extensions.
struct FieldWidths {
    int name = 0;
    int bare_name = 0;
    int ext = 0;
};

// The scan's results: the entries in display order, where the store keeps
// them, how many are listed, the bytes of every listed match as found
// and as allocated, summed in single precision, and the widest texts.
struct ListedEntries {
    EntryStore store;
    std::vector<const Entry*> listed;
    int32_t count = 0;
    float total_bytes = 0;
    float allocated_bytes = 0;
    FieldWidths widest;
};

// The entries of one column: the positions [begin, end) of the display order.
struct ColumnRange {
    int32_t begin = 0;
    int32_t end = 0;
};
// Each column's entries; the columns past the count in use hold none.
using ColumnRanges = std::array<ColumnRange, 6>;

struct Listing {
    ListedPath path;
    DriveFigures drive_figures;
    int width = 80;       // W: the columns the listing is laid out for
    int screen_rows = 0;  // the screen's height when the run began
    // rows_advanced() when the listing's output began (the header): its
    // first page is counted from there.
    long rows_before_listing = 0;
    ListedEntries entries;
    ColumnRanges columns;
};
