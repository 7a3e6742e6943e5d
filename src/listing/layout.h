// Column layout: the column count and the entries of each column.
#pragma once
#include <cstdint>

#include "listing/state.h"

// Sets config.columns (fixed, or autodetected from the entry count) and
// returns the range of the display order that each of those columns holds.
ColumnRanges layout_columns(int32_t entry_count);

// The column count that autodetection picks for the entry count.
int auto_column_count(int entries, int min_files_3, int min_files_4, int min_files_6);
// Entries in column k of n entries laid out in c columns (c from 1 to 6).
int column_entry_count(int n, int c, int k);
