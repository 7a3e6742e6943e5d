// What tests can replace in the sort: its threads.
#pragma once
#include <cstddef>

// How the sorts from now on use threads. threads 0 takes as many as the
// process has CPUs (at most 8), 1 one thread; threshold is the number of
// records from which a sort uses more than one. startable, when not -1,
// is the number of workers whose start succeeds, the starts after them
// failing as when the system has no thread or no memory left.
struct SortThreads {
    int threads = 0;
    size_t threshold = 32768;
    int startable = -1;
};
void sort_set_threads(const SortThreads& threads);

// The threads that the last sort ran on, its caller's included.
int sort_last_threads();
