// One listing's state, in one value that the listing's steps take in
// their order: the run's settings, what is listed (the drive, the path
// shown and what the scan reads), the drive's figures, the width laid out
// for, the screen's height and the page the listing began on, the entries
// found with their count, byte totals and widest texts, and what the
// layout decided: the columns' shape and the entries of each.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/settings.h"
#include "listing/entry.h"
#include "platform/files/files.h"

// What a listing lists, as a path argument (or the current directory), or
// the arguments of one directory together, leave it.
struct ListedPath {
    int drive = 0;  // numbered as in platform/files/files.h: 0 for A
    // The path as the header shows it: the argument and its completion, the
    // current directory by its absolute path, or for the arguments of one
    // directory that share a listing the first one's text, then each other
    // one's last component after a blank.
    std::string file_spec;
    // What the scan reads, one term for each argument, all in one
    // directory, whose figures the summary shows: an argument's pattern as
    // completed (file_spec), but "*.*" (below ".") for the current
    // directory, since a folder above it may not be searchable, or a mount
    // over one may hide it; an existing entry's path as its name.
    std::vector<SearchTerm> terms;
    // The argument names an existing directory: listed whole, on its own.
    bool whole_directory = false;
};

// The listed drive's figures, read once before the scan. The bytes are
// products of two 64-bit figures, held whole: a file system may report
// more than 2^64 bytes.
using DriveBytes = unsigned __int128;
struct DriveFigures {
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
// and as allocated, summed in single precision, and the widest texts; or
// why the directory could not be read.
struct ListedEntries {
    EntryStore store;
    std::vector<const Entry*> listed;
    int32_t count = 0;
    float total_bytes = 0;
    float allocated_bytes = 0;
    FieldWidths widest;
    std::string failure;  // the system's reason; empty when the directory was read
};

// The entries of one column: the positions [begin, end) of the display order.
struct ColumnRange {
    int32_t begin = 0;
    int32_t end = 0;
};
// Each column's entries; the columns past the count in use hold none.
using ColumnRanges = std::array<ColumnRange, 6>;

// How the cells of a layout are drawn on a width: how many columns of
// them, each how wide, and the parts of its name field.
struct ColumnShape {
    int layout = 0;      // 2, 3, 4 or 6: which fields a cell holds; 0 for none
    int count = 0;       // columns drawn (0: none)
    int cell_width = 0;  // columns of a cell
    int name_width = 8;  // of a name part beside an extension
    int ext_width = 3;   // of an extension
};

// What the layout decides for a listing: the shape of its columns and the
// entries that each column holds.
struct ColumnLayout {
    ColumnShape shape;
    ColumnRanges ranges{};
};

// The page on the screen that output goes on: rows_advanced() where it
// began, and whether it is the run's first page, which holds the first
// header and may fill the screen but for the prompt's row (a later one
// keeps the last rows of the one before in sight).
struct PageStart {
    long row = 0;
    bool first = true;
};

struct Listing {
    Config settings{};  // the run's: the settings read, with its switches applied
    ListedPath path;
    DriveFigures drive_figures;
    int width = 80;       // W: the columns the listing is laid out for
    int screen_rows = 0;  // the screen's height when the run began
    // The page the listing's output begins on (its header); after the
    // columns, the page they end on.
    PageStart page;
    ListedEntries entries;
    ColumnLayout layout;
};
