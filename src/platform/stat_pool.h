// The metadata of a directory's entries, looked at (stat) by a small pool of
// threads while the search reads on. The search adds the names it reads;
// they are handed to the threads in blocks, and the search takes each entry
// back with its metadata in the order it added them. Threads start only
// once a directory has shown enough names to repay them, and all of them
// are joined when the pool is closed.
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

struct StatPoolSettings {
    int threads;       // threads that look, the caller's own included; 0 for the default
    size_t threshold;  // names from which more than one thread looks
    void (*first_names)();
};

// Blocks in flight at most: the names the search may read ahead.
inline constexpr size_t stat_pool_capacity = 8192;

// The default number of threads: the CPUs the process may use, at most 8.
int stat_pool_default_threads();

struct StatPool;

// A pool for the directory of dir_fd (which must stay open until the pool
// is closed). first_names, when set, runs once after the first threshold
// names were added, or after the last when there are fewer, before any is
// looked at.
StatPool* stat_pool_open(int dir_fd, const StatPoolSettings& settings);

// Whether a name may be added now: the names read ahead stay within the
// pool's capacity.
bool stat_pool_has_room(const StatPool* pool);
void stat_pool_add(StatPool* pool, const char* name, size_t length);
// No name follows.
void stat_pool_end(StatPool* pool);

// The next entry in the order added, looked at; null when every name added
// so far has been handed back. Valid until the next call on the pool.
const LookedAt* stat_pool_next(StatPool* pool);

// Stops and joins the threads and frees the pool.
void stat_pool_close(StatPool* pool);
