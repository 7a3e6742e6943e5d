// The sort alone: sorted_order over a million items of each shape of names
// that the benchmark lists (the 255-byte names a tenth of that), in a
// shuffled order as a directory gives them, timed in the process by each
// text order and by size. Prints one line per shape and method: the shape,
// the items, the method and the median of the repetitions in milliseconds.
//
//   sort REPS [COUNT]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "listing/entry.h"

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

}  // namespace

int main(int argc, char** argv) {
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
            std::sort(times.begin(), times.end());
            std::printf("%s\t%zu\t%d\t%.1f\n", shape.c_str(), items_count, method, times[times.size() / 2]);
        }
    }
    return 0;
}
