// The stat pool: a ring of blocks of names between one producer, a set of
// workers and one consumer.
//
// The producer reads names from the source into the block at `published`
// and publishes the block when it is full. Workers claim the published
// blocks in order (`claimed`), stat every entry of a block and mark the
// block done. The consumer, the caller's thread in stat_pool_next, hands
// the entries back block after block (`consumed`) and then frees the
// block's slot for the producer. A block that no worker has claimed when
// the consumer reaches it, the consumer stats itself, so with no workers
// the same loop runs on one thread.
//
// The caller's thread is also the producer at first: when the consumer
// finds the next block unpublished, it reads names as far as the ring has
// room. The workers start when the threshold of names has been read. Once
// stat_pool_capacity names have been read, one worker (when any runs)
// becomes the producer for the rest of the search, so that reading the
// directory, stat and the caller's own work go on at the same time.
//
// Shared fields. "lock" means read and written only with `lock` held.
//
// clang-format off
// | Field                  | Written by                     | Read by                    | Protection                               |
// |------------------------|--------------------------------|----------------------------|------------------------------------------|
// | settings (dir_fd ...)  | stat_pool_open                 | every thread               | written before any worker starts         |
// | names_read,            | the producer                   | the producer               | the producer's own; passed on with       |
// | first_names_run        |                                |                            | `producer` under lock                    |
// | blocks[] (pointers)    | the caller's thread            | every thread               | made before the block is published; all  |
// |                        |                                |                            | made before a worker produces            |
// | a block's names, count | the producer                   | workers, consumer          | published under lock, then claimed or    |
// | and names' types       |                                |                            | consumed under lock                      |
// | a block's entries      | the worker that claimed it, or | the consumer               | done[]: release store, acquire load      |
// |                        | the consumer                   |                            |                                          |
// | done[]                 | the same                       | the consumer               | atomic                                   |
// | published              | the producer                   | every thread               | lock (the producer reads it without)     |
// | claimed                | workers, consumer              | workers, consumer          | lock                                     |
// | consumed               | the consumer                   | producer, consumer         | lock (the consumer reads it without)     |
// | names_ended            | the producer                   | every thread               | lock                                     |
// | producer               | the caller's thread, a worker  | every thread               | lock                                     |
// | stopping               | the caller's thread (close)    | workers                    | lock                                     |
// | idle_workers           | workers                        | producer, consumer         | lock                                     |
// | producer_asleep        | the producing worker           | the consumer               | lock                                     |
// | consumer_asleep        | the consumer                   | producer, workers          | lock                                     |
// | *_wakeups              | whoever wakes the sleeper      | the sleeper                | moved on under lock, waited on without   |
// | workers (threads)      | the caller's thread            | the caller's thread        | not shared                               |
// | next_entry, ready      | the consumer                   | the consumer               | not shared                               |
// clang-format on
//
// The lock is taken a few times per block, never per entry. A thread that
// finds nothing to do sleeps on its event count (an atomic wait) and is
// woken only when it sleeps, so that no wake-up costs a system call in vain.
#include "platform/files/stat_pool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/process/worker_threads.h"

namespace {

constexpr size_t block_entries = 128;
constexpr size_t ring_blocks = stat_pool_capacity / block_entries;
constexpr size_t name_bytes = 16384;  // a block ends early when a long name might not fit
constexpr size_t longest_name = 255;
constexpr uint64_t wake_backlog = 4;  // published blocks not claimed that wake a worker
constexpr int awake_turns = 64;       // yields before the consumer sleeps on a block
constexpr uint64_t no_block = UINT64_MAX;

struct Block {
    uint64_t sequence;  // the block's number in the search
    size_t count;
    size_t names_used;
    EntryStat entries[block_entries];
    char names[name_bytes];
};

// The entry's metadata, following a link; a link whose target is missing
// (or loops) as itself. An entry whose type the read did not tell is
// looked at as itself first: only a link then costs a second call. 0, or
// the error of the entry's own stat.
int stat_entry(int dir_fd, EntryStat* entry, struct stat* st) {
    if (entry->type == NameType::unknown) {
        if (fstatat(dir_fd, entry->name, st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
        entry->link = S_ISLNK(st->st_mode);
        struct stat target;
        if (entry->link && fstatat(dir_fd, entry->name, &target, 0) == 0) *st = target;
        return 0;
    }
    entry->link = entry->type == NameType::link;
    if (fstatat(dir_fd, entry->name, st, 0) == 0) return 0;
    if (fstatat(dir_fd, entry->name, st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    entry->link = S_ISLNK(st->st_mode);
    return 0;
}

void stat_entries(int dir_fd, Block* block) {
    for (size_t k = 0; k < block->count; k++) {
        EntryStat* entry = &block->entries[k];
        struct stat st;
        entry->error = stat_entry(dir_fd, entry, &st);
        if (entry->error != 0) continue;
        entry->mode = static_cast<uint32_t>(st.st_mode);
        entry->size = static_cast<int64_t>(st.st_size);
        entry->mtime = static_cast<int64_t>(st.st_mtime);
        entry->blocks = static_cast<int64_t>(st.st_blocks);
    }
}

// Who reads the names: the caller's thread, then (once it has read
// stat_pool_capacity names) a worker when one runs.
enum class Producer { caller, worker_wanted, worker };

}  // namespace

struct StatPool {
    // The settings.
    int dir_fd = -1;
    int threads = 0;     // the caller's thread included; 0 for the default
    int startable = -1;  // workers whose start may succeed, -1 all (tests)
    NameSource source = nullptr;
    void* context = nullptr;
    size_t threshold = 0;
    void (*first_names)() = nullptr;

    std::unique_ptr<Block> blocks[ring_blocks];  // block n in blocks[n % ring_blocks]
    // The producer's own.
    size_t names_read = 0;
    bool first_names_run = false;
    // The consumer's own: the entry of the block at `consumed` handed back
    // next, once the block is ready (done).
    bool ready = false;
    size_t next_entry = 0;
    WorkerThreads workers;

    std::mutex lock;
    uint64_t published = 0;  // blocks published
    uint64_t claimed = 0;    // blocks claimed
    uint64_t consumed = 0;   // blocks handed back whole
    int idle_workers = 0;    // workers that wait for something to do
    Producer producer = Producer::caller;
    bool names_ended = false;
    bool stopping = false;
    bool producer_asleep = false;
    bool consumer_asleep = false;
    // Per slot, the number + 1 of the block stat'd last in it.
    std::atomic<uint64_t> done[ring_blocks] = {};
    // The event counts the workers, the producing worker and the consumer
    // sleep on.
    std::atomic<uint32_t> worker_wakeups{0};
    std::atomic<uint32_t> producer_wakeups{0};
    std::atomic<uint32_t> consumer_wakeups{0};
};

namespace {

enum class Filled { block, last, handed_over };

Block* block_at(StatPool* pool, uint64_t sequence) { return pool->blocks[sequence % ring_blocks].get(); }

bool has_room(const StatPool* pool) { return pool->published - pool->consumed < ring_blocks; }

bool is_done(const StatPool* pool, uint64_t sequence) {
    return pool->done[sequence % ring_blocks].load(std::memory_order_acquire) == sequence + 1;
}

void stat_block(StatPool* pool, uint64_t sequence) {
    stat_entries(pool->dir_fd, block_at(pool, sequence));
    pool->done[sequence % ring_blocks].store(sequence + 1, std::memory_order_release);
}

// Sleeps until the event count moves on from its value under the lock; the
// lock is held before and after.
void sleep_on(std::atomic<uint32_t>* wakeups, std::unique_lock<std::mutex>& hold) {
    uint32_t seen = wakeups->load(std::memory_order_relaxed);
    hold.unlock();
    wakeups->wait(seen, std::memory_order_acquire);
    hold.lock();
}

// Moves the event count on and wakes one sleeper, or all; called with the
// lock held, after the change that the sleepers wait for.
void wake(std::atomic<uint32_t>* wakeups, bool all = false) {
    wakeups->fetch_add(1, std::memory_order_release);
    if (all) {
        wakeups->notify_all();
    } else {
        wakeups->notify_one();
    }
}

void sleep_as_consumer(StatPool* pool, std::unique_lock<std::mutex>& hold) {
    pool->consumer_asleep = true;
    sleep_on(&pool->consumer_wakeups, hold);
    pool->consumer_asleep = false;
}

void wake_consumer(StatPool* pool) {
    if (pool->consumer_asleep) wake(&pool->consumer_wakeups);
}

// Claims the next published block and stats it without the lock; the lock
// is held before and after.
void claim_and_stat(StatPool* pool, std::unique_lock<std::mutex>& hold) {
    uint64_t sequence = pool->claimed++;
    hold.unlock();
    stat_block(pool, sequence);
    hold.lock();  // the consumer is asleep, or sees the block done
    wake_consumer(pool);
}

// --- The producer ---

void run_first_names(StatPool* pool) {
    if (pool->first_names_run) return;
    pool->first_names_run = true;
    if (pool->first_names) pool->first_names();
}

// Publishes the block being filled. Idle workers are woken once a few
// blocks wait for them, not for every block: a wake-up costs the producer a
// system call, and they catch up quickly.
void publish(StatPool* pool) {
    std::lock_guard<std::mutex> hold(pool->lock);
    pool->published++;
    if (pool->idle_workers > 0 && pool->published - pool->claimed >= wake_backlog) wake(&pool->worker_wakeups);
    wake_consumer(pool);
}

// The names have ended: the last block (if it holds any) is published and
// every thread that waits for names is told.
void end_names(StatPool* pool, const Block* block) {
    run_first_names(pool);  // there were fewer names than the threshold
    std::lock_guard<std::mutex> hold(pool->lock);
    if (block->count > 0) pool->published++;
    pool->names_ended = true;
    if (pool->idle_workers > 0) wake(&pool->worker_wakeups, true);
    wake_consumer(pool);
}

void make_block(std::unique_ptr<Block>* slot) {
    slot->reset(new Block);  // left uninitialised: only what is filled is read
    (*slot)->sequence = no_block;
}

// The block at `published`, begun unless the producer is part way through
// it. Its slot holds a block consumed already, or none yet.
Block* filling_block(StatPool* pool) {
    std::unique_ptr<Block>& slot = pool->blocks[pool->published % ring_blocks];
    if (!slot) make_block(&slot);
    if (slot->sequence != pool->published) {
        slot->sequence = pool->published;
        slot->count = 0;
        slot->names_used = 0;
    }
    return slot.get();
}

void* worker_main(void* pool);

void start_workers(StatPool* pool) {
    int threads = pool->threads > 0 ? pool->threads : stat_pool_default_threads();
    start_worker_threads(&pool->workers, threads - 1, pool->startable, worker_main, pool);
}

// Makes a worker the producer, when one runs. Every block that the worker
// will fill is made here first, where running out of memory ends the
// process as everywhere else: a worker allocates nothing.
bool hand_over_reading(StatPool* pool) {
    if (pool->workers.started == 0) return false;
    for (std::unique_ptr<Block>& slot : pool->blocks) {
        if (!slot) make_block(&slot);
    }
    std::lock_guard<std::mutex> hold(pool->lock);
    pool->producer = Producer::worker_wanted;
    if (pool->idle_workers > 0) wake(&pool->worker_wakeups);
    return true;
}

// Reads names into the block at `published` until it is full (then
// published), the names end, or the caller's thread hands the reading over.
// The threshold and the hand-over come while the caller's thread is the
// producer: the threshold is at most stat_pool_capacity.
Filled fill_block(StatPool* pool) {
    Block* block = filling_block(pool);
    for (;;) {
        size_t length;
        NameType type = NameType::unknown;
        const char* name = pool->source(pool->context, &length, &type);
        if (name == nullptr) {
            end_names(pool, block);
            return Filled::last;
        }
        length = std::min(length, longest_name);
        char* copy = block->names + block->names_used;
        std::memcpy(copy, name, length);
        copy[length] = '\0';
        block->names_used += length + 1;
        block->entries[block->count].name = copy;
        block->entries[block->count++].type = type;
        bool full = block->count == block_entries || name_bytes - block->names_used <= longest_name;
        if (full) publish(pool);
        if (++pool->names_read == pool->threshold) {
            run_first_names(pool);
            start_workers(pool);
        }
        if (pool->names_read == stat_pool_capacity && hand_over_reading(pool)) return Filled::handed_over;
        if (full) return Filled::block;
    }
}

// --- The workers ---

// The producing worker: fills blocks while the ring has room, stats a block
// while it has none, and sleeps when there is neither, until the names end
// or the pool stops. The lock is held before and after.
void produce(StatPool* pool, std::unique_lock<std::mutex>& hold) {
    while (!pool->stopping && !pool->names_ended) {
        if (has_room(pool)) {
            hold.unlock();
            fill_block(pool);
            hold.lock();
        } else if (pool->claimed < pool->published) {
            claim_and_stat(pool, hold);
        } else {
            pool->producer_asleep = true;
            sleep_on(&pool->producer_wakeups, hold);
            pool->producer_asleep = false;
        }
    }
}

// A worker: becomes the producer when one is wanted, and stats the
// published blocks in order, until none is left after the last name or the
// pool stops.
void work(StatPool* pool) {
    std::unique_lock<std::mutex> hold(pool->lock);
    for (;;) {
        pool->idle_workers++;
        while (!pool->stopping && pool->claimed == pool->published && !pool->names_ended &&
               pool->producer != Producer::worker_wanted)
            sleep_on(&pool->worker_wakeups, hold);
        pool->idle_workers--;
        if (pool->stopping) return;
        if (pool->producer == Producer::worker_wanted) {
            pool->producer = Producer::worker;
            produce(pool, hold);
        } else if (pool->claimed < pool->published) {
            claim_and_stat(pool, hold);
        } else {
            return;  // the names have ended and every block is claimed
        }
    }
}

void* worker_main(void* pool) {
    work(static_cast<StatPool*>(pool));
    return nullptr;
}

// --- The consumer ---

// Waits until the block at `consumed` is published; while the caller's
// thread is the producer, it reads the names here, as far as the ring has
// room. False when the names have ended and no block is left.
bool wait_published(StatPool* pool) {
    std::unique_lock<std::mutex> hold(pool->lock);
    while (pool->consumed == pool->published) {
        if (pool->names_ended) return false;
        if (pool->producer != Producer::caller) {
            sleep_as_consumer(pool, hold);
            continue;
        }
        Filled filled;
        do {
            hold.unlock();
            filled = fill_block(pool);
            hold.lock();
        } while (filled == Filled::block && has_room(pool));
    }
    return true;
}

// Waits until the block at `consumed` is done. The consumer stats it when
// no worker has claimed it; while a worker has, the consumer stats a later
// unclaimed block that no idle worker could take (or wakes one that could),
// and then waits: awake for a short while, as the block is often nearly
// done, then asleep.
void wait_done(StatPool* pool) {
    uint64_t wanted = pool->consumed;
    if (is_done(pool, wanted)) return;
    for (;;) {
        uint64_t sequence = no_block;
        {
            std::lock_guard<std::mutex> hold(pool->lock);
            if (is_done(pool, wanted)) return;
            uint64_t unclaimed = pool->published - pool->claimed;
            if (pool->claimed == wanted || unclaimed > static_cast<uint64_t>(pool->idle_workers)) {
                sequence = pool->claimed++;
            } else if (unclaimed > 0) {
                wake(&pool->worker_wakeups);
            }
        }
        if (sequence == no_block) break;
        stat_block(pool, sequence);
    }
    for (int turn = 0; turn < awake_turns; turn++) {
        if (is_done(pool, wanted)) return;
        std::this_thread::yield();
    }
    std::unique_lock<std::mutex> hold(pool->lock);
    while (!is_done(pool, wanted)) sleep_as_consumer(pool, hold);
}

// The block at `consumed` is handed back whole: its slot is free for the
// producer.
void release_block(StatPool* pool) {
    std::lock_guard<std::mutex> hold(pool->lock);
    pool->consumed++;
    if (pool->producer_asleep) wake(&pool->producer_wakeups);
}

}  // namespace

int stat_pool_default_threads() { return default_threads(); }

StatPool* stat_pool_open(int dir_fd, NameSource source, void* context, const StatPoolSettings& settings) {
    auto* pool = new StatPool;
    pool->dir_fd = dir_fd;
    pool->threads = std::max(settings.threads, 0);
    pool->startable = settings.startable;
    pool->source = source;
    pool->context = context;
    pool->threshold = std::min(settings.threshold, stat_pool_capacity);
    pool->first_names = settings.first_names;
    return pool;
}

const EntryStat* stat_pool_next(StatPool* pool) {
    for (;;) {
        if (!pool->ready) {
            if (!wait_published(pool)) return nullptr;
            wait_done(pool);
            pool->ready = true;
        }
        Block* block = block_at(pool, pool->consumed);
        if (pool->next_entry < block->count) return &block->entries[pool->next_entry++];
        release_block(pool);
        pool->next_entry = 0;
        pool->ready = false;
    }
}

void stat_pool_close(StatPool* pool) {
    {
        std::lock_guard<std::mutex> hold(pool->lock);
        pool->stopping = true;
        wake(&pool->worker_wakeups, true);
        wake(&pool->producer_wakeups);
    }
    join_worker_threads(&pool->workers);
    delete pool;
}
