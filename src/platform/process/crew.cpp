// The crew's threads. A job is handed out by moving an event count on, and
// its end is told by a count of the workers still in it; threads wait for
// either awake for a short while (the caller's steps between jobs are
// short), then asleep on the count itself (std::atomic::wait).
#include "platform/process/crew.h"

#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

namespace {

// A worker's stack: a few frames of its job and the thread's own record
// and TLS, which the C library puts at its top. The sanitizers'
// instrumented frames take several times as much.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QLST_CREW_WIDE_FRAMES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QLST_CREW_WIDE_FRAMES 1
#endif
#endif
#if defined(QLST_CREW_WIDE_FRAMES)
constexpr size_t stack_bytes = 1 << 20;
#else
constexpr size_t stack_bytes = 64 << 10;
#endif

constexpr int awake_turns = 256;  // yields before a thread sleeps

// Waits until events differs from seen and returns its value.
template <typename T>
T wait_for_change(const std::atomic<T>& events, T seen) {
    for (int turns = 0; turns < awake_turns; turns++) {
        T now = events.load(std::memory_order_acquire);
        if (now != seen) return now;
        std::this_thread::yield();
    }
    for (;;) {
        events.wait(seen, std::memory_order_acquire);
        T now = events.load(std::memory_order_acquire);
        if (now != seen) return now;
    }
}

size_t page_bytes() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }

}  // namespace

struct Crew;

// What a worker is started with: its crew and its member number.
struct Seat {
    Crew* crew;
    int member;
};

struct Crew {
    int members = 1;
    CrewJob job = nullptr;
    void* context = nullptr;
    bool stopping = false;
    std::atomic<uint32_t> jobs{0};     // moved on for each job handed out
    std::atomic<int> in_job{0};        // workers still in the current job
    pthread_t threads[crew_most_members - 1];
    Seat seats[crew_most_members - 1];
    char* stacks = nullptr;  // one mapping, a guard page below each stack
    size_t stacks_size = 0;
};

namespace {

void* worker_main(void* argument) {
    const auto* seat = static_cast<const Seat*>(argument);
    Crew* crew = seat->crew;
    uint32_t seen = 0;
    for (;;) {
        seen = wait_for_change(crew->jobs, seen);
        if (crew->stopping) return nullptr;
        crew->job(crew->context, seat->member);
        if (crew->in_job.fetch_sub(1, std::memory_order_acq_rel) == 1) crew->in_job.notify_one();
    }
}

bool map_stacks(Crew* crew, int workers) {
    size_t stride = page_bytes() + stack_bytes;
    size_t size = stride * static_cast<size_t>(workers);
    void* stacks = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (stacks == MAP_FAILED) return false;
    crew->stacks = static_cast<char*>(stacks);
    crew->stacks_size = size;
    for (int k = 0; k < workers; k++) mprotect(crew->stacks + stride * static_cast<size_t>(k), page_bytes(), PROT_NONE);
    return true;
}

// Starts the workers one after another. They inherit the mask that blocks
// every signal.
void start_workers(Crew* crew, int workers, int startable) {
    if (workers <= 0 || !map_stacks(crew, workers)) return;
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    size_t stride = page_bytes() + stack_bytes;
    for (int k = 0; k < workers; k++) {
        if (startable >= 0 && k >= startable) break;
        pthread_attr_setstack(&attributes, crew->stacks + stride * static_cast<size_t>(k) + page_bytes(), stack_bytes);
        crew->seats[k] = {crew, k + 1};
        if (pthread_create(&crew->threads[k], &attributes, worker_main, &crew->seats[k]) != 0) break;
        crew->members++;
    }
    pthread_attr_destroy(&attributes);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace

int usable_cpus() {
    long cpus = 1;
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) cpus = CPU_COUNT(&set);
#else
    cpus = sysconf(_SC_NPROCESSORS_ONLN);
#endif
    return static_cast<int>(std::max<long>(cpus, 1));
}

Crew* crew_open(int members, int startable) {
    auto* crew = new Crew;
    start_workers(crew, std::clamp(members, 1, crew_most_members) - 1, startable);
    return crew;
}

int crew_members(const Crew* crew) { return crew->members; }

void crew_run(Crew* crew, CrewJob job, void* context) {
    int workers = crew->members - 1;
    if (workers > 0) {
        crew->job = job;
        crew->context = context;
        crew->in_job.store(workers, std::memory_order_relaxed);
        crew->jobs.fetch_add(1, std::memory_order_release);
        crew->jobs.notify_all();
    }
    job(context, 0);
    for (int left = crew->in_job.load(std::memory_order_acquire); left != 0;) left = wait_for_change(crew->in_job, left);
}

void crew_close(Crew* crew) {
    int workers = crew->members - 1;
    if (workers > 0) {
        crew->stopping = true;
        crew->jobs.fetch_add(1, std::memory_order_release);
        crew->jobs.notify_all();
        for (int k = 0; k < workers; k++) pthread_join(crew->threads[k], nullptr);
    }
    if (crew->stacks) munmap(crew->stacks, crew->stacks_size);
    delete crew;
}
