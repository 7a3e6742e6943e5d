// Column layout: the column count, the columns drawn of it on the width
// laid out for with their cells widened for the names listed, and the
// entries of each column.
#pragma once
#include <cstdint>

#include "listing/state.h"

// The cells of a layout (2, 3, 4 or 6) on width columns for the widest
// texts listed. Its column count is the most columns of the
// layout's classic cells, at most its classic count and at least one,
// whose frame line fits in width - 1 columns. The room left over widens
// every cell by the same amount, but only as far as the texts need: first
// the extension part up to the widest extension, then the name part up to
// the widest name part (a name without an extension takes the whole
// field). A count that has no cells (not 2, 3, 4 or 6) draws no columns.
ColumnShape column_shape(int layout, int width, const FieldWidths& widest);
// Columns of the frame lines: as wide as the rows in 2 and 4 columns, two
// more in 3 and 6 (79 at 80 columns); 0 when no columns are drawn.
int frame_width(const ColumnShape& shape);

// The layout of a listing of entry_count entries: the settings' column
// count, or the one autodetection picks for the count; its shape on width
// columns for the widest texts; and the range of the display order that
// each column drawn holds (a count without cells, 1 or 5, keeps its own).
ColumnLayout layout_columns(const Config& settings, int32_t entry_count, const FieldWidths& widest, int width);

// The column count that autodetection picks for the entry count.
int auto_column_count(int entries, int min_files_3, int min_files_4, int min_files_6);
// Entries in column k of n entries laid out in c columns (c from 1 to 6).
int column_entry_count(int n, int c, int k);
