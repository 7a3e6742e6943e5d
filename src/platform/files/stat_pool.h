// The metadata of a directory's entries, looked at (stat) by a small pool of
// threads. The pool takes the names from the search's name source, in the
// source's order, and hands each entry back with its metadata in that order.
// Below a threshold of names the search's own thread does all of it; from
// there on worker threads look at the names, and once a ring full of names
// has been read a worker reads on, while the search's thread takes the
// entries back. All threads are joined when the pool is closed.
//
// The search's thread starts every worker, one after another, once the
// threshold is reached; no worker starts another. A thread's first
// allocation gives it an arena of the C library's own (64 MiB of address
// space), and starting a thread allocates: started from the search's
// thread, workers allocate nothing at all, and under an address-space limit
// the threads need only their stacks. Those are small (a worker needs a few
// frames), mapped by the pool and unmapped when it is closed, so the
// listing after the search has all of its memory back. A worker that
// cannot start leaves fewer workers.
#pragma once
#include <cstddef>
#include <cstdint>

// One entry as looked at: stat following links, a link whose target is
// missing (or loops) as itself.
struct LookedAt {
    const char* name;
    bool found;  // false when the entry was gone by then
    uint32_t mode;
    int64_t size;
    int64_t mtime;
};

// The next name the search wants and its length, null after the last. The
// pool calls it on one thread at a time: the search's thread, then (in a
// large directory) the reading worker; the text may change at the next call.
using NameSource = const char* (*)(void* context, size_t* length);

struct StatPoolSettings {
    int threads;       // threads that look, the caller's own included; 0 for the default
    size_t threshold;  // names from which more than one thread works
    void (*first_names)();
    int startable;  // workers whose start may succeed, -1 as many as the system lets (tests)
};

// The names the pool reads ahead at most (a ring of blocks).
inline constexpr size_t stat_pool_capacity = 8192;

// The default number of threads: the CPUs the process may use, at most 8.
int stat_pool_default_threads();

struct StatPool;

// A pool for the directory of dir_fd (which, like the source, must stay
// usable until the pool is closed). first_names, when set, runs once on the
// search's thread after the first threshold names were read, or after the
// last when there are fewer, before any is looked at.
StatPool* stat_pool_open(int dir_fd, NameSource source, void* context, const StatPoolSettings& settings);

// The next entry in the source's order, looked at; null after the last.
// Valid until the next call on the pool.
const LookedAt* stat_pool_next(StatPool* pool);

// Stops and joins the threads and frees the pool.
void stat_pool_close(StatPool* pool);
