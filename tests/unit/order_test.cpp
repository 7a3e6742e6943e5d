// Key comparison, the insertion order of each sort method, and the sorted
// order checked against the insertion on generated data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "config/settings.h"
#include "listing/entry.h"
#include "support/entries.h"

namespace {

// The names of the entries made, kept for as long as the entries point at them.
std::deque<std::string> names;

// An entry with a tag in its date and time that tells the entries apart.
Entry make(const std::string& name, const char* ext, int64_t size, int tag) {
    Entry e{};
    e.name = names.emplace_back(name).c_str();
    std::snprintf(e.ext, sizeof e.ext, "%s", ext);
    e.date = static_cast<uint16_t>(tag >> 16);
    e.time = static_cast<uint16_t>(tag);
    e.size = size;
    return e;
}

std::vector<std::string> tags(EntryList list) {
    std::vector<std::string> out;
    for (Entry* node = list; node; node = node->next) out.push_back(std::to_string(node->date << 16 | node->time));
    return out;
}

void free_chain(EntryList* list) {
    while (*list) pop_head(list);
}

std::vector<std::string> by_insertion(const std::vector<Entry>& entries, int method) {
    config.sort_method = method;
    EntryList list = nullptr;
    for (const Entry& e : entries) insert_sorted(&list, e);
    std::vector<std::string> out = tags(list);
    free_chain(&list);
    return out;
}

std::vector<std::string> by_sorted_order(const std::vector<Entry>& entries, int method) {
    std::vector<SortItem> items;
    for (const Entry& e : entries) items.push_back({e.name, e.ext, e.size});
    std::vector<std::string> out;
    for (uint32_t index : sorted_order(items.data(), items.size(), method)) {
        const Entry& e = entries[index];
        out.push_back(std::to_string(e.date << 16 | e.time));
    }
    return out;
}

int sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

TEST(Order, CompareTwoKeys) {
    struct Case {
        const char* a1;
        const char* b1;
        const char* a2;
        const char* b2;
        int which;
        int expected;
    };
    const Case cases[] = {
        {"AB", "A_B", "", "", 1, -1},              // underscore after the letters
        {"readme", "README", "txt", "TXT", 1, 0},  // letter case aside
        {"A\x82", "A", "", "", 1, -1},             // 128 and up before the end of a shorter text
        {"A", "A\xFF", "", "", 1, 1},
        {" ", "!", "", "", 1, -1},            // blank before every printable
        {"A", "A ", "", "", 1, -1},           // shorter before longer
        {"[", "z", "", "", 1, 1},             // only a to z are folded
        {"FOO", "FOO", "BAT", "EXE", 1, -1},  // equal names: extension decides
        {"FOO", "FOO", "   ", "BAT", 1, -1},  // no extension first
        {"B", "A", "X", "Y", 1, 1},           // name first for 1
        {"B", "A", "X", "Y", 0, -1},          // extension first otherwise
        {"B", "A", "X", "X", 7, 1},
        {"X", "A", "C", "C  ", 0, -1},  // an unfilled extension before a filled one
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sign(compare_two_keys(c.a1, c.b1, c.a2, c.b2, c.which)), c.expected)
            << c.a1 << "|" << c.b1 << "|" << c.a2 << "|" << c.b2 << "|" << c.which;
    }
    // The difference of the first unequal characters as signed bytes.
    EXPECT_EQ(compare_two_keys("A", "C", "", "", 1), -2);
    EXPECT_EQ(compare_two_keys("a\x80", "A", "", "", 1), -128);
}

TEST(Order, InsertionPlacesByMethod) {
    struct Case {
        int method;
        std::vector<Entry> found;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {1,
         {make("readme", "txt", 0, 1), make("README", "TXT", 0, 2), make("A_B", "", 0, 3), make("AB", "", 0, 4)},
         {"4", "3", "2", "1"}},
        {1, {make("FOO", "EXE", 0, 1), make("FOO", "BAT", 0, 2), make("FOO", "   ", 0, 3)}, {"3", "2", "1"}},
        {2,
         {make("A", "C  ", 0, 1), make("X", "C", 0, 2), make("B", "   ", 0, 3), make("A", "   ", 0, 4)},
         {"4", "3", "2", "1"}},
        {3,
         {make("a", "", 10, 1), make("b", "", 5, 2), make("c", "", 10, 3), make("d", "", 1, 4)},
         {"4", "2", "1", "3"}},
        {0, {make("b", "", 3, 1), make("a", "", 2, 2), make("c", "", 1, 3)}, {"1", "2", "3"}},
        {-98, {make("b", "", 3, 1), make("a", "", 2, 2)}, {"1", "2"}},
        {1, {make("only", "", 0, 1)}, {"1"}},
        {3, {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(by_insertion(c.found, c.method), c.expected) << "method " << c.method;
        EXPECT_EQ(by_sorted_order(c.found, c.method), c.expected) << "method " << c.method;
    }
}

TEST(Order, InsertAfterNoneStoresNothing) {
    insert_after(nullptr, make("x", "", 0, 1));
    EntryList list = new_entry_node(make("a", "", 0, 1));
    insert_after(list, make("b", "", 0, 2));
    insert_after(list, make("c", "", 0, 3));
    EXPECT_EQ(tags(list), (std::vector<std::string>{"1", "3", "2"}));
    free_chain(&list);
}

TEST(Order, SortedOrderEqualsInsertionOnGeneratedData) {
    const char alphabet[] = "aAbBzZ_ 1~\x80\x82\xE1\xFF.";
    const char* const exts[] = {"", "C", "c", "C  ", "   ", "TXT", "txt", "Tx", "\202A", "EXE", "_"};
    std::mt19937 random(12345);
    for (int count : {0, 1, 2, 3, 17, 64, 1000, 2500}) {
        std::vector<Entry> entries;
        for (int k = 0; k < count; k++) {
            std::string name;
            if (k > 0 && random() % 5 == 0) {
                name = entries[random() % entries.size()].name;  // a duplicate, maybe with other case
                for (char& ch : name)
                    if (random() % 2 && ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
            } else {
                if (random() % 3 == 0) name = std::string("lOng_Common_Start").substr(0, 5 + random() % 12);
                for (unsigned n = 1 + random() % 4; n > 0; n--) name += alphabet[random() % (sizeof alphabet - 1)];
            }
            int64_t size = static_cast<int64_t>(random() % 8) - 2;
            if (random() % 10 == 0) size = static_cast<int64_t>(random()) << 31;
            entries.push_back(make(name, exts[random() % std::size(exts)], size, k));
        }
        for (int method : {0, 1, 2, 3, 7, -98}) {
            EXPECT_EQ(by_sorted_order(entries, method), by_insertion(entries, method))
                << "count " << count << " method " << method;
        }
    }
}

TEST(Order, SortByKeyBytesIsTheStableSortOfTheComparison) {
    std::mt19937 random(5);
    const char letters[] = "aAbBzZ_ 1~\x80\xE1.";
    const char* const exts[] = {"", "C", "c", "TXT", "txt", "Tx", "\202A", "EXE", "   "};
    std::vector<std::string> names;
    std::vector<const char*> ext_of;
    std::vector<int64_t> sizes;
    for (int k = 0; k < 30000; k++) {
        std::string name;
        if (k > 0 && random() % 4 == 0) {
            name = names[random() % names.size()];  // equal, or equal but for letter case
            for (char& c : name)
                if (random() % 2 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        } else {
            if (random() % 3 == 0) name = std::string("sharedprefix").substr(0, 4 + random() % 9);
            for (unsigned n = 1 + random() % 5; n > 0; n--) name += letters[random() % (sizeof letters - 1)];
        }
        names.push_back(name);
        ext_of.push_back(exts[random() % std::size(exts)]);
        int64_t size = static_cast<int64_t>(random() % 50) - 5;
        if (random() % 8 == 0) size = static_cast<int64_t>(random()) << (random() % 32);
        sizes.push_back(size);
    }
    std::vector<SortItem> items;
    for (size_t k = 0; k < names.size(); k++) items.push_back({names[k].c_str(), ext_of[k], sizes[k]});
    for (size_t count : {size_t{0}, size_t{1}, size_t{2}, size_t{40}, size_t{1000}, items.size()}) {
        for (int method : {1, 2, 3}) {
            // The order by the comparison alone: text orders put later finds
            // first among equals, sizes keep the order found.
            std::vector<uint32_t> expected(count);
            for (size_t k = 0; k < count; k++) expected[k] = static_cast<uint32_t>(method == 3 ? k : count - 1 - k);
            std::stable_sort(expected.begin(), expected.end(), [&](uint32_t a, uint32_t b) {
                if (method == 3) return items[a].size < items[b].size;
                return compare_two_keys(items[a].name, items[b].name, items[a].ext, items[b].ext, method == 1 ? 1 : 0) <
                       0;
            });
            EXPECT_EQ(sorted_order(items.data(), count, method), expected) << "count " << count << " method " << method;
        }
    }
}
