// The metadata of a directory's entries (stat), taken by a pool of threads
// and handed back in the order the names were read, so that the results
// are those of one thread. Below a threshold of names the caller's thread
// does all of the work; from the threshold on, worker threads stat the
// names too. stat_pool.cpp says how the threads share the work.
#pragma once
#include <cstddef>
#include <cstdint>

// What the directory read tells of an entry's type (readdir's d_type): a
// symbolic link, something else, or nothing (DT_UNKNOWN).
enum class NameType : uint8_t { unknown, link, other };

// One entry and its metadata: stat following links, a link whose target is
// missing (or loops) as itself. A link is known for one without a call
// where the directory read said so; where it said nothing, lstat tells.
struct EntryStat {
    const char* name;
    int error;  // 0 when looked at; ENOENT when gone by then; else why it could not be
    bool link;  // a symbolic link
    NameType type;
    uint32_t mode;
    int64_t size;
    int64_t mtime;
    int64_t blocks;  // st_blocks: units of 512 bytes on the disk
};

// The next name the search wants, its length and what the directory read
// tells of its type; null after the last. The pool calls it on one thread
// at a time: the caller's thread, then (in a large directory) one worker;
// the text may change at the next call.
using NameSource = const char* (*)(void* context, size_t* length, NameType* type);

struct StatPoolSettings {
    int threads;       // threads that stat, the caller's own included; 0 for the default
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
// caller's thread after the first threshold names were read, or after the
// last when there are fewer, before any is stat'd.
StatPool* stat_pool_open(int dir_fd, NameSource source, void* context, const StatPoolSettings& settings);

// The next entry in the source's order, with its metadata; null after the
// last. Valid until the next call on the pool.
const EntryStat* stat_pool_next(StatPool* pool);

// Stops and joins the threads and frees the pool.
void stat_pool_close(StatPool* pool);
