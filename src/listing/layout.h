// Column layout: the column count, the columns drawn of it on the width
// laid out for with their cells widened for the names listed, and the
// entries of each column.
#pragma once
#include <cstdint>

#include "listing/state.h"

// How the cells of a layout are drawn on a width: how many columns of
// them, each how wide, and the parts of its name field.
struct ColumnShape {
    int layout = 0;      // 2, 3, 4 or 6: which fields a cell holds; 0 for none
    int count = 0;       // columns drawn (0: none)
    int cell_width = 0;  // columns of a cell
    int name_width = 8;  // of a name part beside an extension
    int ext_width = 3;   // of an extension
};

// The cells of the layout (config.columns) on width columns for the
// widest texts listed. Its column count is the most columns of the
// layout's classic cells, at most its classic count and at least one,
// whose frame line fits in width - 1 columns. The room left over widens
// every cell by the same amount, but only as far as the texts need: first
// the extension part up to the widest extension, then the name part up to
// the widest name part (a name without an extension takes the whole
// field). A count that has no cells (not 2, 3, 4 or 6) draws no columns.
ColumnShape column_shape(int layout, int width, const FieldWidths& widest);
// The shape of the listing's entries in the layout, on its width.
ColumnShape listing_shape(const Listing& listing, int layout);
// Columns of the frame lines: as wide as the rows in 2 and 4 columns, two
// more in 3 and 6 (79 at 80 columns); 0 when no columns are drawn.
int frame_width(const ColumnShape& shape);

// Sets config.columns (fixed, or autodetected from the entry count) and
// returns the range of the display order that each column holds: the
// columns that are drawn on width columns.
ColumnRanges layout_columns(int32_t entry_count, int width = 80);

// The column count that autodetection picks for the entry count.
int auto_column_count(int entries, int min_files_3, int min_files_4, int min_files_6);
// Entries in column k of n entries laid out in c columns (c from 1 to 6).
int column_entry_count(int n, int c, int k);
