// Where threads start to pay: the directory search over every entry of
// each directory given, timed in the process with one thread, with the
// default pool started at the first name (threshold 1), and with the
// default pool and threshold, as a listing runs it. The searches run
// interleaved, many times; the medians are printed.
//
//   threshold REPS DIR...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files/test_seam.h"

namespace {

double search_microseconds(const std::string& pattern, int threads, size_t threshold) {
    FindThreads setting;
    setting.threads = threads;
    setting.threshold = threshold;
    find_set_threads(setting);
    auto start = std::chrono::steady_clock::now();
    FindRecord record;
    long found = 0;
    for (int rc = find_first(pattern.c_str(), 0x37, &record); rc == 0; rc = find_next(&record)) found++;
    auto end = std::chrono::steady_clock::now();
    if (found == 0) std::exit(1);
    return std::chrono::duration<double, std::micro>(end - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: threshold REPS DIR...\n");
        return 2;
    }
    int reps = std::atoi(argv[1]);
    constexpr int pool = 0;  // the default thread count
    constexpr size_t threshold = FindThreads{}.threshold;
    std::printf("directory\tone thread (us)\tpool from the first name (us)\tpool from %zu names (us)\n", threshold);
    for (int k = 2; k < argc; k++) {
        std::string pattern = std::string("C:") + argv[k] + "\\*.*";
        std::vector<double> one, at_once, usual;
        search_microseconds(pattern, 1, threshold);
        search_microseconds(pattern, pool, 1);
        search_microseconds(pattern, pool, threshold);
        for (int r = 0; r < reps; r++) {
            one.push_back(search_microseconds(pattern, 1, threshold));
            at_once.push_back(search_microseconds(pattern, pool, 1));
            usual.push_back(search_microseconds(pattern, pool, threshold));
        }
        std::printf("%s\t%.1f\t%.1f\t%.1f\n", argv[k], median(one), median(at_once), median(usual));
    }
    return 0;
}
