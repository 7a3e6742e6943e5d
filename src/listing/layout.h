// Column layout: the column count and the entries of each column.
#pragma once

// Sets the column count (fixed, or autodetected from entry_count) and the
// column_ranges of its columns.
void layout_columns();

// The column count that autodetection picks for the entry count.
int auto_column_count(int entries, int min_files_3, int min_files_4, int min_files_6);
// Entries in column k of n entries laid out in c columns (c from 1 to 6).
int column_entry_count(int n, int c, int k);
