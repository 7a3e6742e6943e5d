// Per-column counts, the autodetection thresholds and the column ranges.
#include "listing/layout.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "listing/entry.h"
#include "listing/render.h"
#include "listing/state.h"
#include "platform/console/console_model.h"
#include "support/console_rows.h"

namespace {

// Checks how a number of entries is spread over columns, how the number of columns is chosen, and
// what draw_columns does with the result. layout_columns reads the global config and, with
// auto_columns on, writes its choice back to config.columns. The tests that go through config
// therefore apply the default settings first, then set their own values, and only then call it.
std::vector<std::pair<int, int>> pairs(const ColumnRanges& ranges) {
    std::vector<std::pair<int, int>> out;
    for (const ColumnRange& range : ranges) out.emplace_back(range.begin, range.end);
    return out;
}

}  // namespace

TEST(Layout, ColumnCounts) {
    struct Case {
        int n;
        int c;
        std::vector<int> counts;
    };
    // The remainder goes to the leading columns, one entry each: 11 in 6 is one apiece with 5 left
    // over, so five columns hold 2 and the last holds 1.
    const Case cases[] = {
        {7, 2, {4, 3}},
        {7, 3, {3, 2, 2}},
        {12, 4, {3, 3, 3, 3}},
        {13, 4, {4, 3, 3, 3}},
        {11, 6, {2, 2, 2, 2, 2, 1}},
        {7, 6, {2, 1, 1, 1, 1, 1}},
        {3, 6, {1, 1, 1, 0, 0, 0}},
        {1, 4, {1, 0, 0, 0}},
        {0, 2, {0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<int> counts;
        for (int k = 0; k < c.c; k++) counts.push_back(column_entry_count(c.n, c.c, k));
        EXPECT_EQ(counts, c.counts) << c.n << " in " << c.c;
    }
}

TEST(Layout, AutodetectionThresholds) {
    struct Case {
        int entries;
        int min3;
        int min4;
        int min6;
        int columns;
    };
    const Case cases[] = {
        {19, 20, 45, 90, 2}, {20, 20, 45, 90, 3},   {44, 20, 45, 90, 3}, {45, 20, 45, 90, 4},
        {89, 20, 45, 90, 4}, {90, 20, 45, 90, 6},   {15, 20, 45, 10, 6},  // tested in the order 6, 4, 3
        {0, 0, 45, 90, 3},   {5, -98, -98, -98, 6},
    };
    for (const Case& c : cases) {
        Config settings = default_settings();
        settings.auto_columns = 1;
        settings.columns = 2;
        settings.min_files_3 = c.min3;
        settings.min_files_4 = c.min4;
        settings.min_files_6 = c.min6;
        EXPECT_EQ(layout_columns(settings, c.entries, {}, 80).shape.layout, c.columns) << c.entries << " entries";
        EXPECT_EQ(auto_column_count(c.entries, c.min3, c.min4, c.min6), c.columns);
    }
}

TEST(Layout, ColumnsAreRangesOfTheOrder) {
    struct Case {
        int n;
        int columns;
        std::vector<std::pair<int, int>> ranges;
    };
    const std::pair<int, int> none{0, 0};  // a column past the count
    const Case cases[] = {
        {50, 4, {{0, 13}, {13, 26}, {26, 38}, {38, 50}, none, none}},
        {3, 6, {{0, 1}, {1, 2}, {2, 3}, {3, 3}, {3, 3}, {3, 3}}},
        {1, 3, {{0, 1}, {1, 1}, {1, 1}, none, none, none}},
        {7, 2, {{0, 4}, {4, 7}, none, none, none, none}},
        {11, 6, {{0, 2}, {2, 4}, {4, 6}, {6, 8}, {8, 10}, {10, 11}}},
        {0, 4, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, none, none}},
        // No ranges for counts that draw no columns, and no division by them.
        {5, 0, {none, none, none, none, none, none}},
        {5, -98, {none, none, none, none, none, none}},
        {5, 7, {none, none, none, none, none, none}},
    };
    for (const Case& c : cases) {
        Config settings = default_settings();
        settings.auto_columns = 0;
        settings.columns = c.columns;
        EXPECT_EQ(pairs(layout_columns(settings, c.n, {}, 80).ranges), c.ranges) << c.n << " in " << c.columns;
    }
}

TEST(Layout, OtherColumnCountsDrawNothing) {
    std::vector<Entry> entries(3);
    Listing listing;
    listing.settings = default_settings();
    for (const Entry& entry : entries) listing.entries.listed.push_back(&entry);
    listing.entries.count = 3;
    for (int columns : {1, 5, 0, -98, 7}) {
        listing.settings.auto_columns = 0;
        listing.settings.columns = columns;
        listing.layout = layout_columns(listing.settings, listing.entries.count, {}, 80);
        console_model_reset(80, 25, nullptr);
        PageStart page;
        EXPECT_TRUE(draw_columns(listing, &page));  // the run goes on to the summary
        EXPECT_EQ(console_row_text(1), std::string(80, ' ')) << columns << ": nothing was drawn";
        EXPECT_EQ(console.row, 1);
    }
}

TEST(Layout, NoEntriesEndWithNoFilesFound) {
    console_model_reset(80, 25, nullptr);
    Listing listing;
    listing.settings = default_settings();
    listing.page = {3, false};
    listing.layout = layout_columns(listing.settings, 0, {}, 80);
    PageStart page;
    EXPECT_FALSE(draw_columns(listing, &page));  // the listing ends without its summary
    EXPECT_EQ(console_row_text(3).substr(0, 15), "No files found.");
    EXPECT_EQ(page.row, 3);
    EXPECT_FALSE(page.first);
}

// The columns drawn of each layout on a width, and cells widened by the
// room left over as far as the widest texts need: the extension first,
// then the name part; what does not divide evenly stays unused.
TEST(Layout, ShapesOnEveryWidth) {
    struct Case {
        int layout, width;
        FieldWidths widest;  // name parts beside an extension, bare names, extensions
        int count, cell, name, ext, frame;
    };
    const FieldWidths short_names{8, 12, 3};
    const Case cases[] = {
        // At 80 columns the classic cells, whatever the names.
        {2, 80, {200, 200, 200}, 2, 39, 8, 3, 79},
        {3, 80, short_names, 3, 25, 8, 3, 79},
        {4, 80, {200, 200, 200}, 4, 19, 8, 3, 79},
        {6, 80, short_names, 6, 12, 8, 3, 79},
        // Narrower: the most columns whose frame fits in width - 1.
        {6, 60, short_names, 4, 12, 8, 3, 53},
        {4, 60, short_names, 3, 19, 8, 3, 59},
        {3, 60, short_names, 2, 25, 8, 3, 53},
        {2, 60, short_names, 1, 39, 8, 3, 39},
        {2, 79, short_names, 1, 39, 8, 3, 39},
        {6, 40, short_names, 2, 12, 8, 3, 27},
        {4, 40, short_names, 2, 19, 8, 3, 39},
        {3, 40, short_names, 1, 25, 8, 3, 27},
        {2, 40, short_names, 1, 39, 8, 3, 39},
        {2, 20, short_names, 1, 39, 8, 3, 39},  // below 40 counts as 40
        // Wider: 8.3 names keep the classic cells.
        {6, 250, short_names, 6, 12, 8, 3, 79},
        {2, 1000, short_names, 2, 39, 8, 3, 79},
        {2, 5000, short_names, 2, 39, 8, 3, 79},
        // The extension first, up to the widest, then the name part.
        {6, 120, {8, 0, 9}, 6, 18, 8, 9, 115},    // 40 columns, 6 a cell, all the extension's
        {6, 120, {20, 0, 4}, 6, 18, 13, 4, 115},  // the extension 1, the name 5 of 12
        {6, 120, {10, 0, 4}, 6, 15, 10, 4, 97},   // no wider than needed
        {6, 121, {30, 0, 3}, 6, 18, 14, 3, 115},  // 41 columns: 6 each, 5 unused
        {2, 250, {30, 0, 5}, 2, 63, 30, 5, 127},
        {2, 250, {200, 0, 200}, 2, 124, 8, 88, 249},  // the extension takes all the room
        // A name without an extension takes the whole field: 12 columns and
        // the extension's widening.
        {4, 120, {0, 20, 3}, 4, 27, 16, 3, 111},
        {4, 120, {0, 20, 7}, 4, 27, 12, 7, 111},
        {4, 120, {0, 11, 7}, 4, 23, 8, 7, 95},
        // On the widest output: no wider than the names need, or cut where
        // the room runs out.
        {2, 1000, {100, 0, 10}, 2, 138, 100, 10, 277},
        {2, 1000, {255, 170, 250}, 2, 499, 221, 250, 999},
        // Counts without cells draw no columns.
        {5, 80, short_names, 0, 0, 8, 3, 0},
        {0, 80, short_names, 0, 0, 8, 3, 0},
    };
    for (const Case& c : cases) {
        ColumnShape shape = column_shape(c.layout, c.width, c.widest);
        SCOPED_TRACE(std::to_string(c.layout) + " at " + std::to_string(c.width));
        EXPECT_EQ(shape.count, c.count);
        EXPECT_EQ(shape.cell_width, c.cell);
        EXPECT_EQ(shape.name_width, c.name);
        EXPECT_EQ(shape.ext_width, c.ext);
        EXPECT_EQ(frame_width(shape), c.frame);
        EXPECT_LE(frame_width(shape), std::max(c.width, 40) - 1);
    }
}

// The column ranges follow the columns drawn.
TEST(Layout, RangesOfTheColumnsDrawn) {
    Config settings = default_settings();
    settings.auto_columns = 0;
    settings.columns = 6;
    EXPECT_EQ(pairs(layout_columns(settings, 13, {}, 60).ranges),
              (std::vector<std::pair<int, int>>{{0, 4}, {4, 7}, {7, 10}, {10, 13}, {0, 0}, {0, 0}}));
    settings.columns = 2;
    EXPECT_EQ(pairs(layout_columns(settings, 5, {}, 79).ranges),
              (std::vector<std::pair<int, int>>{{0, 5}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}));
    EXPECT_EQ(pairs(layout_columns(settings, 5, {}, 250).ranges),
              (std::vector<std::pair<int, int>>{{0, 3}, {3, 5}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}));
}
