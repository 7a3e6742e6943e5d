// Key comparison, the insertion order of each sort method, and the sorted
// order checked against the insertion on generated data and against the
// comparison, on one thread and on several, and on keys that defeat a
// radix sort's buckets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "../support/key_order.h"
#include "listing/entry.h"
#include "platform/sort/test_seam.h"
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

std::vector<std::string> tags(ReferenceList list) {
    std::vector<std::string> out;
    for (ReferenceNode* node = list; node; node = node->next) {
        out.push_back(std::to_string(node->entry.date << 16 | node->entry.time));
    }
    return out;
}

std::vector<std::string> by_insertion(const std::vector<Entry>& entries, int method) {
    ReferenceList list = nullptr;
    for (const Entry& e : entries) insert_sorted(&list, e, method);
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

namespace {

std::string with_random_case(std::mt19937& random, std::string text) {
    for (char& c : text)
        if (random() % 2 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return text;
}

// Names, extensions and sizes made at random, with many equal keys: now
// and then an earlier name again in a letter case of its own, or a long
// beginning shared with others; characters that fold, that sort high or
// low; few sizes, negative ones among them, and now and then a large one.
struct Generated {
    std::vector<std::string> names;
    std::vector<const char*> exts;
    std::vector<int64_t> sizes;
};

Generated generated(int count, unsigned seed) {
    static const char alphabet[] = "aAbBzZ_ 1~\x80\x82\xE1\xFF.";
    static const char* const exts[] = {"", "C", "c", "C  ", "   ", "TXT", "txt", "Tx", "\202A", "EXE", "_"};
    std::mt19937 random(seed);
    Generated out;
    for (int k = 0; k < count; k++) {
        std::string name;
        if (k > 0 && random() % 4 == 0) {
            name = with_random_case(random, out.names[random() % out.names.size()]);
        } else {
            if (random() % 3 == 0) name = std::string("lOng_Common_Start").substr(0, 5 + random() % 12);
            for (unsigned n = 1 + random() % 5; n > 0; n--) name += alphabet[random() % (sizeof alphabet - 1)];
        }
        out.names.push_back(name);
        out.exts.push_back(exts[random() % std::size(exts)]);
        int64_t size = static_cast<int64_t>(random() % 50) - 5;
        if (random() % 8 == 0) size = static_cast<int64_t>(random()) << (random() % 32);
        out.sizes.push_back(size);
    }
    return out;
}

}  // namespace

TEST(Order, SortedOrderEqualsInsertionOnGeneratedData) {
    for (int count : {0, 1, 2, 3, 17, 64, 1000, 2500}) {
        Generated data = generated(count, 12345);
        std::vector<Entry> entries;
        for (int k = 0; k < count; k++) entries.push_back(make(data.names[k], data.exts[k], data.sizes[k], k));
        for (int method : {0, 1, 2, 3, 7, -98}) {
            EXPECT_EQ(by_sorted_order(entries, method), by_insertion(entries, method))
                << "count " << count << " method " << method;
        }
    }
}

namespace {

// The order by the comparison alone: text orders put later finds first
// among equals, sizes keep the order found.
std::vector<uint32_t> reference_order(const std::vector<SortItem>& items, size_t count, int method) {
    std::vector<uint32_t> expected(count);
    for (size_t k = 0; k < count; k++) expected[k] = static_cast<uint32_t>(method == 3 ? k : count - 1 - k);
    std::stable_sort(expected.begin(), expected.end(), [&](uint32_t a, uint32_t b) {
        if (method == 3) return items[a].size < items[b].size;
        return compare_two_keys(items[a].name, items[b].name, items[a].ext, items[b].ext, method == 1 ? 1 : 0) < 0;
    });
    return expected;
}

}  // namespace

TEST(Order, SortByKeyBytesIsTheStableSortOfTheComparison) {
    Generated data = generated(30000, 5);
    std::vector<SortItem> items;
    for (size_t k = 0; k < data.names.size(); k++)
        items.push_back({data.names[k].c_str(), data.exts[k], data.sizes[k]});
    for (int threads : {1, 4}) {
        sort_set_threads({threads, 0, -1});
        for (size_t count : {size_t{0}, size_t{1}, size_t{2}, size_t{40}, size_t{1000}, items.size()}) {
            for (int method : {1, 2, 3}) {
                EXPECT_EQ(sorted_order(items.data(), count, method), reference_order(items, count, method))
                    << "count " << count << " method " << method << ", " << threads << " threads";
            }
        }
    }
    sort_set_threads(SortThreads{});
}

// Keys that defeat a radix sort's buckets: every one of them in one
// bucket, long shared beginnings, differences only at the very end, every
// byte value, long texts.
TEST(Order, AdversarialKeysSortAsTheComparison) {
    std::mt19937 random(11);
    auto any_byte = [&] { return static_cast<char>(1 + random() % 255); };
    auto high_byte = [&] { return static_cast<char>(0x80 + random() % 128); };
    auto case_of = [&](std::string text) { return with_random_case(random, text); };
    struct Shape {
        const char* what;
        std::function<std::pair<std::string, std::string>(int)> make;
    };
    const Shape shapes[] = {
        {"photos: one extension, a long shared beginning",
         [&](int) {
             char name[32];
             std::snprintf(name, sizeof name, "IMG_2026_%04d", static_cast<int>(random() % 3000));
             return std::pair{case_of(name), case_of("jpg")};
         }},
        {"all equal but for letter case",
         [&](int) {
             return std::pair{case_of("samename"), case_of("txt")};
         }},
        {"255 bytes differing only in the last",
         [&](int) {
             return std::pair{std::string(254, 'x') + any_byte(), std::string("dat")};
         }},
        {"every byte value",
         [&](int) {
             std::string name, ext;
             for (unsigned n = random() % 7; n > 0; n--) name += any_byte();
             for (unsigned n = random() % 4; n > 0; n--) ext += any_byte();
             return std::pair{name, ext};
         }},
        {"800-byte texts of three-byte characters, shared but for the end",
         [&](int) {
             std::string name(780, '\xE3');
             for (int n = 0; n < 6; n++) name += high_byte();
             std::string ext = random() % 2 ? std::string(6, '\xC3') : std::string("\xC3\xC3\xC3") + high_byte();
             return std::pair{name, ext};
         }},
        {"each name a beginning of the others",
         [&](int) {
             std::string name(random() % 300, 'a');
             if (random() % 3 == 0) name += high_byte();
             return std::pair{case_of(name), std::string(random() % 2 ? "" : "a")};
         }},
        {"sequence numbers in ten extensions",
         [&](int k) {
             static const char* const exts[] = {"txt", "cpp", "exe", "h  ", "md ", "   ", "jso", "o  ", "h", "md"};
             char name[16];
             std::snprintf(name, sizeof name, "f%07d", k);
             return std::pair{std::string(name), std::string(exts[k % 10])};
         }},
    };
    for (const Shape& shape : shapes) {
        std::vector<std::pair<std::string, std::string>> texts;
        for (int k = 0; k < 3000; k++) texts.push_back(shape.make(k));
        std::shuffle(texts.begin(), texts.end(), random);
        std::vector<SortItem> items;
        for (const auto& [name, ext] : texts) items.push_back({name.c_str(), ext.c_str(), 0});
        for (int method : {1, 2}) {
            EXPECT_EQ(sorted_order(items.data(), items.size(), method), reference_order(items, items.size(), method))
                << shape.what << ", method " << method;
        }
    }
}

TEST(Order, SizesAtTheEndsOfTheirRange) {
    const int64_t sizes[] = {INT64_MAX, 0, INT64_MIN, -1, 1, INT64_MAX, INT64_MIN, 0, 1 << 20, -(1 << 20)};
    std::vector<SortItem> items;
    for (int k = 0; k < 400; k++) items.push_back({"", "", sizes[k * 7 % std::size(sizes)]});
    EXPECT_EQ(sorted_order(items.data(), items.size(), 3), reference_order(items, items.size(), 3));
}
