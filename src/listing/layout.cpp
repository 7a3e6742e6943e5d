// Column layout: the number of columns (fixed or autodetected from the
// entry count) and the range of the display order that each column holds.
#include "listing/layout.h"

#include "config/settings.h"

int auto_column_count(int entries, int min_files_3, int min_files_4, int min_files_6) {
    if (entries >= min_files_6) return 6;
    if (entries >= min_files_4) return 4;
    if (entries >= min_files_3) return 3;
    return 2;
}

int column_entry_count(int n, int c, int k) {
    int q = n / c;
    int r = n % c;
    return k < r ? q + 1 : q;
}

ColumnRanges layout_columns(int32_t entry_count) {
    if (config.auto_columns != 0) {
        config.columns = auto_column_count(entry_count, config.min_files_3, config.min_files_4, config.min_files_6);
    }
    ColumnRanges ranges{};
    int c = config.columns;
    // Only 1 to 6 columns have ranges; any other count draws no columns.
    if (c < 1 || c > 6) return ranges;
    int32_t position = 0;
    for (int k = 0; k < c; k++) {
        int32_t count = column_entry_count(entry_count, c, k);
        ranges[k] = {position, position + count};
        position += count;
    }
    return ranges;
}
