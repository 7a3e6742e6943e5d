// A set of worker threads: all started by the caller's thread, each on a
// small stack of one mapping of the set's own, with every signal blocked,
// and joined together. Started from one thread, the workers need no memory
// but their stacks: pthread_create allocates on the thread that calls it,
// and a thread's first allocation gives it a malloc arena of its own (64 MiB
// of address space), which under an address-space limit would make a
// listing fail where one thread lists. The stacks are unmapped at the join.
#pragma once
#include <pthread.h>

#include <cstddef>

inline constexpr int most_workers = 7;

// The threads a set of workers and its caller's thread should be: one a
// CPU that the process may use, from 1 to most_workers + 1.
int default_threads();

struct WorkerThreads {
    pthread_t threads[most_workers];
    char* stacks = nullptr;  // one guard page below each stack
    size_t stacks_size = 0;
    int started = 0;
};

// Starts count threads (at most most_workers) that run run(argument), one
// after another; the first start that fails (no memory, no thread left, or
// past startable when that is not -1, as tests ask) ends the starts, so
// fewer run. Gives the number started.
int start_worker_threads(WorkerThreads* workers, int count, int startable, void* (*run)(void*), void* argument);

// Joins every started thread and unmaps the stacks.
void join_worker_threads(WorkerThreads* workers);
