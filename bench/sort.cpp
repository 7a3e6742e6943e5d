// The sort alone: sorted_order over a million items of each shape of names
// that the benchmark lists (the 255-byte names a tenth of that), in a
// shuffled order as a directory gives them, timed in the process by each
// text order and by size. Prints one line per shape and method: the shape,
// the items, the method and the median of the repetitions in milliseconds.
// With --threshold it times instead the default order of random names of
// 1,000 to 128,000 items, on one thread and on the default threads from
// the first item, by turns, and prints the medians in microseconds.
//
//   sort REPS [COUNT]
//   sort --threshold REPS
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "listing/entry.h"
#if __has_include("platform/sort/test_seam.h")  // a baseline's sort may have no threads
#define QLST_SORT_THREADS 1
#include "platform/sort/test_seam.h"
#endif

namespace {

struct Names {
    std::vector<std::string> names;
    std::vector<std::string> exts;
};

// Extensions as the scan keeps them: an ordinary file's filled with blanks.
Names make_names(const std::string& shape, size_t count, std::mt19937& random) {
    static const char* const eight[] = {"txt", "cpp", "exe", "h  ", "md ", "   ", "jso", "o  "};
    static const char* const mixed[] = {"txt", "c  ", "cpp", "h  ", "exe", "htm", "o  ", "gz ",
                                        "md ", "   ", "   ", "jso", "py ", "gz ", "jpe"};
    const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";
    const int lengths[] = {1, 2, 3, 5, 8, 8, 8, 9, 12, 16, 24};
    Names out;
    char text[300];
    for (size_t k = 0; k < count; k++) {
        if (shape == "scale") {
            std::snprintf(text, sizeof text, "f%07zu", k);
            out.exts.push_back(eight[k % 8]);
        } else if (shape == "prefix") {
            std::snprintf(text, sizeof text, "IMG_2026_%07zu", k);
            out.exts.push_back("jpg");
        } else if (shape == "long") {
            std::snprintf(text, sizeof text, "%s%07zu", std::string(243, 'x').c_str(), k);
            out.exts.push_back("dat");
        } else {
            std::string name;
            for (int n = lengths[random() % std::size(lengths)]; n > 0; n--) name += letters[random() % 64];
            std::snprintf(text, sizeof text, "%s%zx", name.c_str(), k);
            out.exts.push_back(mixed[random() % std::size(mixed)]);
        }
        out.names.push_back(text);
    }
    std::vector<size_t> order(count);
    for (size_t k = 0; k < count; k++) order[k] = k;
    std::shuffle(order.begin(), order.end(), random);
    Names shuffled;
    for (size_t k : order) {
        shuffled.names.push_back(out.names[k]);
        shuffled.exts.push_back(out.exts[k]);
    }
    return shuffled;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The default order of random names, on one thread against the default
// threads, around where threads start to pay.
int threshold_table(int reps) {
#if !defined(QLST_SORT_THREADS)
    (void)reps;
    std::fprintf(stderr, "this build's sort has no threads\n");
    return 1;
#else
    std::mt19937 random(1);
    std::printf("items\tone thread (us)\tthreads (us)\tratio\n");
    for (size_t count : {1000, 2000, 4000, 8000, 16000, 32000, 64000, 128000}) {
        Names names = make_names("random", count, random);
        std::vector<SortItem> items;
        for (size_t k = 0; k < count; k++) items.push_back({names.names[k].c_str(), names.exts[k].c_str(), 0});
        std::vector<double> times[2];
        for (int rep = 0; rep < reps; rep++) {
            for (int threaded = 0; threaded < 2; threaded++) {
                SortThreads threads;
                threads.threads = threaded ? 0 : 1;
                threads.threshold = 0;
                sort_set_threads(threads);
                auto start = std::chrono::steady_clock::now();
                std::vector<uint32_t> order = sorted_order(items.data(), count, 2);
                auto end = std::chrono::steady_clock::now();
                if (order.size() != count) return 1;
                times[threaded].push_back(std::chrono::duration<double, std::micro>(end - start).count());
            }
        }
        double one = median(times[0]);
        double many = median(times[1]);
        std::printf("%zu\t%.1f\t%.1f\t%.2f\n", count, one, many, many / one);
    }
    return 0;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::string(argv[1]) == "--threshold") return threshold_table(std::atoi(argv[2]));
    int reps = argc > 1 ? std::atoi(argv[1]) : 9;
    size_t count = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1000000;
    std::mt19937 random(1);
    for (std::string shape : {"random", "scale", "prefix", "long"}) {
        size_t items_count = shape == "long" ? count / 10 : count;
        Names names = make_names(shape, items_count, random);
        std::vector<SortItem> items;
        for (size_t k = 0; k < items_count; k++) {
            items.push_back({names.names[k].c_str(), names.exts[k].c_str(), static_cast<int64_t>(random() % 100000)});
        }
        for (int method : {2, 1, 3}) {
            std::vector<double> times;
            for (int rep = 0; rep < reps; rep++) {
                auto start = std::chrono::steady_clock::now();
                std::vector<uint32_t> order = sorted_order(items.data(), items_count, method);
                auto end = std::chrono::steady_clock::now();
                if (order.size() != items_count) return 1;
                times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
            }
            std::printf("%s\t%zu\t%d\t%.1f\n", shape.c_str(), items_count, method, median(times));
        }
    }
    return 0;
}
