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
        apply_default_settings();
        config.auto_columns = 1;
        config.columns = 2;
        config.min_files_3 = c.min3;
        config.min_files_4 = c.min4;
        config.min_files_6 = c.min6;
        layout_columns(c.entries);
        EXPECT_EQ(config.columns, c.columns) << c.entries << " entries";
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
        apply_default_settings();
        config.auto_columns = 0;
        config.columns = c.columns;
        EXPECT_EQ(pairs(layout_columns(c.n)), c.ranges) << c.n << " in " << c.columns;
        EXPECT_EQ(config.columns, c.columns);
    }
}

TEST(Layout, OtherColumnCountsDrawNothing) {
    std::vector<Entry> entries(3);
    Listing listing;
    for (const Entry& entry : entries) listing.entries.listed.push_back(&entry);
    listing.entries.count = 3;
    for (int columns : {1, 5, 0, -98, 7}) {
        apply_default_settings();
        config.auto_columns = 0;
        config.columns = columns;
        listing.columns = layout_columns(listing.entries.count);
        console_model_reset(80, 25, nullptr);
        PageStart page;
        EXPECT_TRUE(draw_columns(listing, &page));  // the run goes on to the summary
        EXPECT_EQ(console_row_text(1), std::string(80, ' ')) << columns << ": nothing was drawn";
        EXPECT_EQ(console.row, 1);
    }
}

TEST(Layout, NoEntriesEndWithNoFilesFound) {
    apply_default_settings();
    console_model_reset(80, 25, nullptr);
    Listing listing;
    listing.page = {3, false};
    listing.columns = layout_columns(0);
    PageStart page;
    EXPECT_FALSE(draw_columns(listing, &page));  // the listing ends without its summary
    EXPECT_EQ(console_row_text(3).substr(0, 15), "No files found.");
    EXPECT_EQ(page.row, 3);
    EXPECT_FALSE(page.first);
}
