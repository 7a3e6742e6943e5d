// Per-column counts, the autodetection thresholds and the column heads.
#include "listing/layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "config/settings.h"
#include "listing/entry.h"
#include "listing/render.h"
#include "listing/state.h"

namespace {

// A chain of n entries in main_list, sized 0 to n - 1 so they can be told apart.
void make_chain(int n) {
    while (main_list) pop_head(&main_list);
    Entry** tail = &main_list;
    for (int k = 0; k < n; k++) {
        Entry e{};
        e.size = k;
        *tail = new_entry_node(e);
        tail = &(*tail)->next;
    }
    entry_count = n;
}

void clear_heads() {
    for (EntryList& head : column_list) head = nullptr;
}

// Size of each head's entry, -1 for none.
std::vector<int> head_sizes() {
    std::vector<int> out;
    for (EntryList head : column_list) out.push_back(head ? static_cast<int>(head->size) : -1);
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
        make_chain(c.entries);
        clear_heads();
        layout_columns();
        EXPECT_EQ(config.columns, c.columns) << c.entries << " entries";
        EXPECT_EQ(auto_column_count(c.entries, c.min3, c.min4, c.min6), c.columns);
    }
    make_chain(0);
}

TEST(Layout, HeadsPointIntoTheChain) {
    struct Case {
        int n;
        int columns;
        std::vector<int> heads;
    };
    const Case cases[] = {
        {50, 4, {0, 13, 26, 38, -1, -1}},
        {3, 6, {0, 1, 2, -1, -1, -1}},
        {1, 3, {0, -1, -1, -1, -1, -1}},
        {7, 2, {0, 4, -1, -1, -1, -1}},
        {11, 6, {0, 2, 4, 6, 8, 10}},
        {0, 4, {-1, -1, -1, -1, -1, -1}},
        // No heads for counts that draw no columns, and no division by them.
        {5, 0, {-1, -1, -1, -1, -1, -1}},
        {5, -98, {-1, -1, -1, -1, -1, -1}},
        {5, 7, {-1, -1, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        apply_default_settings();
        config.auto_columns = 0;
        config.columns = c.columns;
        make_chain(c.n);
        clear_heads();
        layout_columns();
        EXPECT_EQ(head_sizes(), c.heads) << c.n << " in " << c.columns;
        EXPECT_EQ(config.columns, c.columns);
        EXPECT_EQ(main_list ? main_list->size : -1, c.n ? 0 : -1) << "the chain is not changed";
    }
    make_chain(0);
}

TEST(Layout, OtherColumnCountsDrawNothing) {
    for (int columns : {1, 5, 0, -98, 7}) {
        apply_default_settings();
        config.auto_columns = 0;
        config.columns = columns;
        make_chain(3);
        clear_heads();
        layout_columns();
        draw_columns();  // returns: the run goes on to the summary
        int left = 0;
        for (Entry* node = main_list; node; node = node->next) left++;
        EXPECT_EQ(left, 3) << columns << ": no entry was drawn";
    }
    make_chain(0);
}

TEST(LayoutDeath, NoEntriesEndsWithNoFilesFound) {
    EXPECT_EXIT(
        {
            apply_default_settings();
            make_chain(0);
            layout_columns();
            draw_columns();
        },
        testing::ExitedWithCode(0), "");
}
