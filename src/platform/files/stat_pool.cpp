// The pool that looks at a directory's entries. Names go into blocks of a
// ring; a full block is published, a thread claims the next published block
// (in order), looks at all its entries and marks it done. The search's
// thread hands the entries back block after block; a block that no thread
// has claimed by then it looks at itself, so a search with no threads is
// the same loop. The search's thread reads the names as far as the first
// ring full of them; in a larger directory a worker reads on, keeping the
// ring full, so that reading the directory, looking at the entries and the
// listing's own work go on at the same time. One lock guards the ring's
// counters and is taken a few times per block, never per entry; threads
// sleep on event counts rather than condition variables. The search's
// thread starts every worker itself, on a small stack of the pool's own
// (see stat_pool.h); workers block every signal, so the process's handlers
// run on the search's thread.
#include "platform/files/stat_pool.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

namespace {

constexpr size_t block_entries = 128;
constexpr size_t window_blocks = stat_pool_capacity / block_entries;
constexpr size_t name_bytes = 16384;  // a block ends early when a long name might not fit
constexpr size_t longest_name = 255;
constexpr int most_threads = 8;
constexpr uint64_t wake_backlog = 4;  // blocks published and not claimed that wake a worker
constexpr int awake_turns = 64;       // yields before the search's thread sleeps on a block

// A worker's stack: a few frames of its loop, fstatat and readdir, and the
// thread's own record and TLS, which the C library puts at its top. The
// sanitizers' instrumented frames take several times as much.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QLST_WIDE_FRAMES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QLST_WIDE_FRAMES 1
#endif
#endif
#if defined(QLST_WIDE_FRAMES)
constexpr size_t stack_bytes = 1 << 20;
#else
constexpr size_t stack_bytes = 64 << 10;
#endif

struct Block {
    uint64_t sequence;  // the block's number in the search
    size_t count;
    size_t names_used;
    LookedAt entries[block_entries];
    char names[name_bytes];
};

bool look_at(int dir_fd, const char* name, struct stat* st) {
    if (fstatat(dir_fd, name, st, 0) == 0) return true;
    return fstatat(dir_fd, name, st, AT_SYMLINK_NOFOLLOW) == 0;
}

void look_at_block(int dir_fd, Block* block) {
    for (size_t k = 0; k < block->count; k++) {
        LookedAt* entry = &block->entries[k];
        struct stat st;
        entry->found = look_at(dir_fd, entry->name, &st);
        if (!entry->found) continue;
        entry->mode = static_cast<uint32_t>(st.st_mode);
        entry->size = static_cast<int64_t>(st.st_size);
        entry->mtime = static_cast<int64_t>(st.st_mtime);
    }
}

}  // namespace

struct StatPool {
    int dir_fd = -1;
    NameSource source = nullptr;
    void* context = nullptr;
    int threads_wanted = 0;  // the search's own thread included; 0 until threads start
    int startable = -1;      // workers whose start may succeed, -1 all (tests)
    size_t threshold = 0;
    void (*first_names)() = nullptr;
    // The thread that reads: the names so far, and the block being filled
    // (number `published`).
    size_t names_added = 0;
    bool first_names_done = false;
    std::unique_ptr<Block> ring[window_blocks];
    // The search's thread: the entry of the block being handed back.
    size_t next_entry = 0;
    bool handing_ready = false;

    std::mutex lock;
    // Events that the waiting threads sleep on (see wait_on): for workers a
    // block published, the names ended, or stopping; for the reader a block
    // handed back, or stopping; for the search's thread a block looked at
    // or published, or the names ended.
    std::atomic<uint32_t> work{0};
    std::atomic<uint32_t> room{0};
    std::atomic<uint32_t> finished{0};
    uint64_t published = 0;  // written by the thread that reads
    uint64_t handing = 0;    // written by the search's thread
    uint64_t claimed = 0;
    // Per slot, the sequence number + 1 of the block looked at last in it.
    std::atomic<uint64_t> done[window_blocks] = {};
    bool reading_handed = false;  // a worker is to read the names
    bool reader_taken = false;    // ... and one has taken that on
    bool reader_waiting = false;
    bool search_waiting = false;
    bool names_ended = false;
    bool stopping = false;
    int idle = 0;  // workers waiting for a block
    // The search's thread alone: the workers in threads[0, created) and
    // their stacks, each below a guard page.
    int created = 0;
    pthread_t threads[most_threads];
    char* stacks = nullptr;
    size_t stacks_size = 0;
};

namespace {

enum class Read { block, end, handed_over };

Block* block_at(StatPool* pool, uint64_t sequence) { return pool->ring[sequence % window_blocks].get(); }

void mark_done(StatPool* pool, uint64_t sequence) {
    pool->done[sequence % window_blocks].store(sequence + 1, std::memory_order_release);
}

bool is_done(const StatPool* pool, uint64_t sequence) {
    return pool->done[sequence % window_blocks].load(std::memory_order_acquire) == sequence + 1;
}

// Sleeping and waking without a condition variable, whose signal may have
// to wait for the condition's own lock (the reading thread then stalls):
// the waiter, having found nothing to do under the lock, sleeps until the
// event count moves on from its value then; a waker moves it on under the
// lock, after the change it tells of, and only when a flag or count shows
// a sleeper, so that no waking costs a system call in vain.
void wait_on(std::atomic<uint32_t>* events, std::unique_lock<std::mutex>& hold) {
    uint32_t seen = events->load(std::memory_order_relaxed);
    hold.unlock();
    events->wait(seen, std::memory_order_acquire);
    hold.lock();
}

void wake(std::atomic<uint32_t>* events, bool all = false) {
    events->fetch_add(1, std::memory_order_release);
    if (all) {
        events->notify_all();
    } else {
        events->notify_one();
    }
}

void wait_as_search(StatPool* pool, std::unique_lock<std::mutex>& hold) {
    pool->search_waiting = true;
    wait_on(&pool->finished, hold);
    pool->search_waiting = false;
}

void wake_search(StatPool* pool) {
    if (pool->search_waiting) wake(&pool->finished);
}

bool has_room(const StatPool* pool) { return pool->published - pool->handing < window_blocks; }

// Claims the next published block, looks at it without the lock and tells
// the search's thread; the lock is held before and after.
void look_at_next(StatPool* pool, std::unique_lock<std::mutex>& hold) {
    uint64_t sequence = pool->claimed++;
    hold.unlock();
    look_at_block(pool->dir_fd, block_at(pool, sequence));
    mark_done(pool, sequence);
    hold.lock();  // the search's thread is asleep or sees the mark
    wake_search(pool);
}

void run_first_names(StatPool* pool) {
    if (pool->first_names_done) return;
    pool->first_names_done = true;
    if (pool->first_names) pool->first_names();
}

// Publishes the block being filled. Workers that wait are woken once a few
// blocks wait for them, not for every block: waking costs the reading
// thread a system call, and they catch up quickly.
void publish(StatPool* pool) {
    std::lock_guard<std::mutex> hold(pool->lock);
    pool->published++;
    if (pool->idle > 0 && pool->published - pool->claimed >= wake_backlog) wake(&pool->work);
    wake_search(pool);  // it may wait for the block
}

// The names have ended: the last block is published, and every thread
// that waits for names is told.
void end_names(StatPool* pool) {
    Block* block = block_at(pool, pool->published);
    if (block && block->sequence == pool->published && block->count > 0) publish(pool);
    run_first_names(pool);
    std::lock_guard<std::mutex> hold(pool->lock);
    pool->names_ended = true;
    if (pool->idle > 0) wake(&pool->work, true);
    wake_search(pool);
}

void make_block(std::unique_ptr<Block>* slot) {
    slot->reset(new Block);  // left uninitialised: only what is filled is touched
    (*slot)->sequence = UINT64_MAX;
}

// The block that names go into, begun when the first one does (its slot
// held a block handed back already, or none).
Block* filling_block(StatPool* pool) {
    std::unique_ptr<Block>& slot = pool->ring[pool->published % window_blocks];
    if (!slot) make_block(&slot);
    if (slot->sequence != pool->published) {
        slot->sequence = pool->published;
        slot->count = 0;
        slot->names_used = 0;
    }
    return slot.get();
}

void start_threads(StatPool* pool);

// Hands the reading over to a worker, when one runs; called by the search's
// thread once it has read a ring full of names.
bool hand_reading_over(StatPool* pool) {
    if (pool->created == 0) return false;
    // Every block the reader will fill is made here, where running out of
    // memory ends the process as everywhere else; a worker allocates nothing.
    for (std::unique_ptr<Block>& slot : pool->ring) {
        if (!slot) make_block(&slot);
    }
    std::lock_guard<std::mutex> hold(pool->lock);
    pool->reading_handed = true;
    if (pool->idle > 0) wake(&pool->work);
    return true;
}

// Reads names into the block being filled until it is published, the
// names end (the last block then published too), or, on the search's
// thread, a worker takes the reading over.
Read read_block(StatPool* pool) {
    Block* block = filling_block(pool);
    for (;;) {
        size_t length;
        const char* name = pool->source(pool->context, &length);
        if (name == nullptr) {
            end_names(pool);
            return Read::end;
        }
        length = std::min(length, longest_name);
        char* copy = block->names + block->names_used;
        std::memcpy(copy, name, length);
        copy[length] = '\0';
        block->names_used += length + 1;
        block->entries[block->count++].name = copy;
        bool full = block->count == block_entries || name_bytes - block->names_used <= longest_name;
        if (full) publish(pool);
        if (++pool->names_added == pool->threshold) {
            run_first_names(pool);
            start_threads(pool);
        }
        if (pool->names_added == stat_pool_capacity && hand_reading_over(pool)) return Read::handed_over;
        if (full) return Read::block;
    }
}

// A worker's reading, once handed over: blocks of names while the ring has
// room, looking at a block between when it has none, until the names end.
void read_names(StatPool* pool) {
    std::unique_lock<std::mutex> hold(pool->lock);
    while (!pool->stopping && !pool->names_ended) {
        if (has_room(pool)) {
            hold.unlock();
            read_block(pool);
            hold.lock();
        } else if (pool->claimed < pool->published) {
            look_at_next(pool, hold);
        } else {
            pool->reader_waiting = true;
            wait_on(&pool->room, hold);
            pool->reader_waiting = false;
        }
    }
}

bool reader_wanted(const StatPool* pool) { return pool->reading_handed && !pool->reader_taken; }

// A worker: reads the names when they are handed over and no other worker
// has taken that on, and looks at the published blocks in order, until
// none is left after the last name or the pool stops.
void work_loop(StatPool* pool) {
    std::unique_lock<std::mutex> hold(pool->lock);
    for (;;) {
        pool->idle++;
        while (!pool->stopping && pool->claimed == pool->published && !pool->names_ended && !reader_wanted(pool))
            wait_on(&pool->work, hold);
        pool->idle--;
        if (pool->stopping) return;
        if (reader_wanted(pool)) {
            pool->reader_taken = true;
            hold.unlock();
            read_names(pool);
            hold.lock();
            continue;
        }
        if (pool->claimed == pool->published) return;
        look_at_next(pool, hold);
    }
}

void* worker_main(void* pool) {
    work_loop(static_cast<StatPool*>(pool));
    return nullptr;
}

size_t page_bytes() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }

// The workers' stacks, one mapping with a guard page below each stack;
// false when the system has no room for them.
bool map_stacks(StatPool* pool, int workers) {
    size_t stride = page_bytes() + stack_bytes;
    size_t size = stride * static_cast<size_t>(workers);
    void* stacks = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (stacks == MAP_FAILED) return false;
    pool->stacks = static_cast<char*>(stacks);
    pool->stacks_size = size;
    for (int k = 0; k < workers; k++) mprotect(pool->stacks + stride * static_cast<size_t>(k), page_bytes(), PROT_NONE);
    return true;
}

void* stack_of(const StatPool* pool, int worker) {
    return pool->stacks + (page_bytes() + stack_bytes) * static_cast<size_t>(worker) + page_bytes();
}

// Starts the workers, every one from here on the search's thread, so none
// ever allocates (the C library would give a thread that does an arena of
// its own, tens of megabytes of address space). A worker that cannot
// start leaves fewer workers, and the search's thread does what they do
// not. Workers block every signal (they inherit the mask), so the handlers
// run where they did.
void start_threads(StatPool* pool) {
    if (pool->threads_wanted == 0) pool->threads_wanted = stat_pool_default_threads();
    int workers = pool->threads_wanted - 1;
    if (workers <= 0 || !map_stacks(pool, workers)) return;
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    for (int k = 0; k < workers; k++) {
        if (pool->startable >= 0 && k >= pool->startable) break;
        pthread_attr_setstack(&attributes, stack_of(pool, k), stack_bytes);
        if (pthread_create(&pool->threads[k], &attributes, worker_main, pool) != 0) break;
        pool->created++;
    }
    pthread_attr_destroy(&attributes);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

// The block being handed back is published: read on the search's thread
// while it reads (a ring full of names at a time), or waited for. False
// when the names have ended and no block follows.
bool block_published(StatPool* pool) {
    std::unique_lock<std::mutex> hold(pool->lock);
    while (pool->handing == pool->published) {
        if (pool->names_ended) return false;
        if (pool->reading_handed) {
            wait_as_search(pool, hold);
            continue;
        }
        hold.unlock();
        Read read = Read::block;
        while (read == Read::block && has_room(pool)) read = read_block(pool);
        hold.lock();
    }
    return true;
}

// The block being handed back, looked at: here when no worker has claimed
// it, else by the worker that has, waited for (first awake for a short
// while, as the block is often nearly done). In the meantime the search's
// thread looks at a later block that waits unclaimed when no sleeping
// worker could take it, and wakes one that could.
void make_ready(StatPool* pool) {
    uint64_t wanted = pool->handing;
    if (is_done(pool, wanted)) return;
    for (;;) {
        uint64_t sequence = UINT64_MAX;
        {
            std::unique_lock<std::mutex> hold(pool->lock);
            if (is_done(pool, wanted)) return;
            uint64_t unclaimed = pool->published - pool->claimed;
            if (pool->claimed == wanted || unclaimed > static_cast<uint64_t>(pool->idle)) {
                sequence = pool->claimed++;
            } else if (unclaimed > 0) {
                wake(&pool->work);  // a sleeping worker takes it
            }
        }
        if (sequence != UINT64_MAX) {
            look_at_block(pool->dir_fd, block_at(pool, sequence));
            mark_done(pool, sequence);
            continue;
        }
        for (int turns = 0; turns < awake_turns; turns++) {
            if (is_done(pool, wanted)) return;
            std::this_thread::yield();
        }
        std::unique_lock<std::mutex> hold(pool->lock);
        while (!is_done(pool, wanted)) wait_as_search(pool, hold);
        return;
    }
}

// The block handed back is done with: its slot is free for the reader.
void hand_back(StatPool* pool) {
    std::lock_guard<std::mutex> hold(pool->lock);
    pool->handing++;
    if (pool->reader_waiting) wake(&pool->room);
}

}  // namespace

int stat_pool_default_threads() {
    long cpus = 1;
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) cpus = CPU_COUNT(&set);
#else
    cpus = sysconf(_SC_NPROCESSORS_ONLN);
#endif
    return static_cast<int>(std::clamp<long>(cpus, 1, most_threads));
}

StatPool* stat_pool_open(int dir_fd, NameSource source, void* context, const StatPoolSettings& settings) {
    auto* pool = new StatPool;
    pool->dir_fd = dir_fd;
    pool->source = source;
    pool->context = context;
    pool->threads_wanted = std::max(settings.threads, 0);
    pool->threshold = std::min(settings.threshold, stat_pool_capacity);
    pool->first_names = settings.first_names;
    pool->startable = settings.startable;
    return pool;
}

const LookedAt* stat_pool_next(StatPool* pool) {
    for (;;) {
        if (!pool->handing_ready) {
            if (!block_published(pool)) return nullptr;
            make_ready(pool);
            pool->handing_ready = true;
        }
        Block* block = block_at(pool, pool->handing);
        if (pool->next_entry < block->count) return &block->entries[pool->next_entry++];
        hand_back(pool);
        pool->next_entry = 0;
        pool->handing_ready = false;
    }
}

void stat_pool_close(StatPool* pool) {
    {
        std::lock_guard<std::mutex> hold(pool->lock);
        pool->stopping = true;
        wake(&pool->work, true);
        wake(&pool->room);
    }
    for (int k = 0; k < pool->created; k++) pthread_join(pool->threads[k], nullptr);
    if (pool->stacks) munmap(pool->stacks, pool->stacks_size);
    delete pool;
}
