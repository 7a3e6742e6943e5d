// The sort of records by their keys on one thread and on several, against
// a stable comparison sort, equal keys either way round: keys of every
// shape (all equal, one bucket that holds nearly all, long shared
// beginnings, 255 bytes differing only in the last, every byte value, ten
// extensions of sequence numbers), counts around the threshold of
// threads, and workers that cannot start.
#include "platform/sort/key_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/sort/test_seam.h"

namespace {

// Generates sets of records, orders each with order_by_texts or order_by_numbers, and compares the
// resulting list of indexes with the one std::stable_sort gives from the same starting order. A
// shape fills a Records one record at a time, view describes it to the sort, and sorted and
// reference both return indexes into that same set, so their results compare directly. The thread
// settings are global: a test sets them with sort_set_threads before it sorts, and the fixture
// puts the defaults back afterwards.
struct Record {
    const char* first;
    const char* second;
    int64_t size;
};

// The texts of a set of records, kept for as long as the records point at them.
struct Records {
    // The three vectors run in parallel: index k in each belongs to record k, which is also the
    // number the sort returns for it.
    std::vector<std::string> firsts;
    std::vector<std::string> seconds;
    std::vector<Record> records;

    void add(std::string first, std::string second, int64_t size) {
        firsts.push_back(std::move(first));
        seconds.push_back(std::move(second));
        records.push_back({nullptr, nullptr, size});
    }
    // The pointers are set here and not in add, because a growing vector may move its strings and
    // leave earlier pointers dangling. For the same reason a view is good only until the next add.
    SortRecords view() {
        for (size_t k = 0; k < records.size(); k++)
            records[k] = {firsts[k].c_str(), seconds[k].c_str(), records[k].size};
        return {records.data(),          records.size(),           sizeof(Record),
                offsetof(Record, first), offsetof(Record, second), offsetof(Record, size)};
    }
};

// Bytes count as signed, so 0x82 is -126 and sorts before every ASCII character, and even before
// the end of a text, which counts as 0. Lower case folds to upper: 'a', 97, becomes 65.
int folded(char c) {
    int value = static_cast<signed char>(c);
    return c >= 'a' && c <= 'z' ? value - 32 : value;
}

// The texts compared as the sort's contract says, one byte after another.
int compare_text(const std::string& a, const std::string& b) {
    for (size_t k = 0;; k++) {
        // A text that has ended reads as 0, so "ab" comes before "abc" but after "ab\x82".
        int x = k < a.size() ? folded(a[k]) : 0;
        int y = k < b.size() ? folded(b[k]) : 0;
        if (x != y) return x - y;
        if (x == 0) return 0;
    }
}

std::vector<uint32_t> reference(const Records& set, bool texts, bool last_first) {
    size_t count = set.records.size();
    std::vector<uint32_t> expected(count);
    // A stable sort keeps equal keys in their starting order, so this line alone decides ties.
    // With three records and last_first the start is 2, 1, 0, and equal records come out with the
    // highest index first.
    for (size_t k = 0; k < count; k++) expected[k] = static_cast<uint32_t>(last_first ? count - 1 - k : k);
    std::stable_sort(expected.begin(), expected.end(), [&](uint32_t a, uint32_t b) {
        if (!texts) return set.records[a].size < set.records[b].size;
        int first = compare_text(set.firsts[a], set.firsts[b]);
        // The second text counts only when the first ones are equal after folding.
        return (first != 0 ? first : compare_text(set.seconds[a], set.seconds[b])) < 0;
    });
    return expected;
}

std::vector<uint32_t> sorted(Records& set, bool texts, bool last_first) {
    std::vector<uint32_t> order(set.records.size());
    if (texts) {
        order_by_texts(set.view(), last_first, order.data());
    } else {
        order_by_numbers(set.view(), last_first, order.data());
    }
    return order;
}

struct Shape {
    const char* what;
    std::function<void(Records*, int, std::mt19937&)> add;
};

std::string with_case(std::string text, std::mt19937& random) {
    // Changes about half of the lower-case letters to upper case, which leaves the key equal under
    // folding, so such records still tie.
    for (char& c : text)
        if (random() % 2 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return text;
}

const Shape shapes[] = {
    {"mixed, with duplicates",
     [](Records* set, int k, std::mt19937& random) {
         static const char* const seconds[] = {"",         "c", "TXT", "txt", "   ",
                                               "\x82\x41",  // a byte above 127, then A
                                               "exe"};
         // The range of values grows with k and the product scatters them: 1 gives 2919, 2 gives
         // 838. At most 5000 different names exist, so 30000 records repeat many of them.
         std::string first = std::to_string(random() % (k + 1) * 7919 % 5000);
         set->add(with_case("n" + first, random), seconds[random() % 7], static_cast<int64_t>(random() % 40) - 4);
     }},
    {"all equal", [](Records* set, int, std::mt19937& random) { set->add(with_case("samename", random), "txt", 7); }},
    {"one bucket holds nearly all",
     [](Records* set, int k, std::mt19937& random) {
         if (random() % 20 == 0) {
             set->add(std::to_string(random()), "a", static_cast<int64_t>(random()));
         } else {
             // About 19 records in 20 share these nine leading characters. Their sizes take just
             // two values, 0 for two thirds of the k and 1048576 for the rest.
             set->add("IMG_2026_" + std::to_string(random() % 100000), "jpg", k % 3 ? 0 : 1 << 20);
         }
     }},
    {"200 shared bytes, then every byte value",
     [](Records* set, int, std::mt19937& random) {
         std::string first(200, 'x');
         // Adds zero to three bytes, so some texts end exactly where others go on. The values run
         // from 1 to 255, since a zero byte would end the text when it is read through c_str().
         for (unsigned n = random() % 4; n > 0; n--) first += static_cast<char>(1 + random() % 255);
         set->add(first, std::string(1, static_cast<char>(1 + random() % 255)), -static_cast<int64_t>(random() % 3));
     }},
    {"255 bytes differing only in the last",
     [](Records* set, int, std::mt19937& random) {
         set->add(std::string(254, 'x') + static_cast<char>(1 + random() % 255), "",
                  static_cast<int64_t>(random() % 2));
     }},
    {"sequence numbers in ten extensions",
     [](Records* set, int k, std::mt19937&) {
         static const char* const seconds[] = {"jpg", "png", "txt", "log", "c", "h", "o", "md", "json", ""};
         char first[16];
         std::snprintf(first, sizeof first, "f%07d", k);
         // The extension is the first key here and the numbered name the second: k = 123 gives
         // "log", "f0000123" and size 12. Ten records in a row share a size.
         set->add(seconds[k % 10], first, k / 10);
     }},
};

// Counts in which a thread's unit of work and a shared range are both
// exceeded several times.
constexpr int records = 30000;

class KeySort : public testing::Test {
  protected:
    void TearDown() override { sort_set_threads(SortThreads{}); }
};

}  // namespace

TEST_F(KeySort, EveryShapeSortsAsTheComparisonOnAnyNumberOfThreads) {
    struct Threads {
        int threads;
        size_t threshold;
    };
    const Threads settings[] = {{1, 0}, {2, 0}, {8, 0}};
    for (const Shape& shape : shapes) {
        // A fresh generator with a fixed seed gives each shape the same records on every run,
        // whatever shapes come before it.
        std::mt19937 random(3);
        Records set;
        for (int k = 0; k < records; k++) shape.add(&set, k, random);
        for (bool last_first : {true, false}) {
            std::vector<uint32_t> by_texts = reference(set, true, last_first);
            std::vector<uint32_t> by_numbers = reference(set, false, last_first);
            for (const Threads& threads : settings) {
                sort_set_threads({threads.threads, threads.threshold, -1});
                EXPECT_EQ(sorted(set, true, last_first), by_texts)
                    << shape.what << ", " << threads.threads << " threads, last first " << last_first;
                EXPECT_EQ(sorted(set, false, last_first), by_numbers)
                    << shape.what << ", " << threads.threads << " threads, last first " << last_first;
            }
        }
    }
}

TEST_F(KeySort, ThreadsFromTheThresholdOn) {
    constexpr size_t threshold = 5000;
    std::mt19937 random(8);
    Records all;
    for (size_t k = 0; k <= threshold; k++) shapes[2].add(&all, static_cast<int>(k), random);
    for (size_t count : {threshold - 1, threshold, threshold + 1}) {
        Records set;
        // Each count takes a prefix of the same records, so the three sets differ only at their
        // end.
        for (size_t k = 0; k < count; k++) set.add(all.firsts[k], all.seconds[k], all.records[k].size);
        sort_set_threads({4, threshold, -1});
        EXPECT_EQ(sorted(set, true, true), reference(set, true, true)) << count;
        // The threshold itself already brings in threads: 4999 records run on one, 5000 and 5001
        // on four. The number describes the latest sort, so it is read after sorted has run.
        EXPECT_EQ(sort_last_threads(), count < threshold ? 1 : 4) << count;
    }
}

TEST_F(KeySort, WorkersThatCannotStartLeaveFewer) {
    std::mt19937 random(5);
    Records set;
    for (int k = 0; k < records; k++) shapes[0].add(&set, k, random);
    for (int startable : {0, 2}) {
        sort_set_threads({4, 0, startable});
        EXPECT_EQ(sorted(set, true, true), reference(set, true, true)) << startable;
        // The calling thread sorts too and is counted: of four threads asked for, 0 startable
        // workers leave 1 and 2 leave 3, with the order unchanged.
        EXPECT_EQ(sort_last_threads(), 1 + startable);
    }
}

TEST_F(KeySort, NoRecordOrOne) {
    Records set;
    EXPECT_TRUE(sorted(set, true, true).empty());
    set.add("a", "", 0);
    EXPECT_EQ(sorted(set, false, false), std::vector<uint32_t>{0});
}
