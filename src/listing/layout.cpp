// Column layout: the number of columns (fixed or autodetected from the
// entry count), how many of them a width holds and how wide their cells
// are, and the range of the display order that each column holds.
#include "listing/layout.h"

#include <algorithm>

#include "platform/console/console.h"

namespace {

// The classic cell's width of a layout (the name field's 12 columns and
// the fields after them); 0 where there are no cells.
int classic_cell_width(int layout) {
    switch (layout) {
    case 2: return 39;
    case 3: return 25;
    case 4: return 19;
    case 6: return 12;
    default: return 0;
    }
}

// The frame lines of 3 and 6 columns reach two columns past the rows.
int frame_overhang(int layout) { return layout == 3 || layout == 6 ? 2 : 0; }

int frame_of(int count, int cell_width, int layout) { return count * (cell_width + 1) - 1 + frame_overhang(layout); }

}  // namespace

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

ColumnShape column_shape(int layout, int width, const FieldWidths& widest) {
    ColumnShape shape;
    int cell = classic_cell_width(layout);
    if (cell == 0) return shape;
    width = std::clamp(width, least_output_width, most_output_width);
    shape.layout = layout;
    // count (cell + 1) - 1 + overhang <= width - 1
    shape.count = std::clamp((width - frame_overhang(layout)) / (cell + 1), 1, layout);
    int room = std::max(width - 1 - frame_of(shape.count, cell, layout), 0);
    int widening = room / shape.count;
    int ext = std::min(widening, std::max(widest.ext - shape.ext_width, 0));
    int name_needs =
        std::max(widest.name - shape.name_width, widest.bare_name - (shape.name_width + 1 + shape.ext_width + ext));
    int name = std::min(widening - ext, std::max(name_needs, 0));
    shape.ext_width += ext;
    shape.name_width += name;
    shape.cell_width = cell + ext + name;
    return shape;
}

int frame_width(const ColumnShape& shape) {
    return shape.count == 0 ? 0 : frame_of(shape.count, shape.cell_width, shape.layout);
}

ColumnLayout layout_columns(const Config& settings, int32_t entry_count, const FieldWidths& widest, int width) {
    int layout = settings.auto_columns != 0
                     ? auto_column_count(entry_count, settings.min_files_3, settings.min_files_4, settings.min_files_6)
                     : settings.columns;
    ColumnLayout laid{column_shape(layout, width, widest), {}};
    // The columns drawn; a count without cells keeps its own.
    int c = laid.shape.count != 0 ? laid.shape.count : layout;
    // Only 1 to 6 columns have ranges; any other count draws no columns.
    if (c < 1 || c > 6) return laid;
    int32_t position = 0;
    for (int k = 0; k < c; k++) {
        int32_t count = column_entry_count(entry_count, c, k);
        laid.ranges[k] = {position, position + count};
        position += count;
    }
    return laid;
}
