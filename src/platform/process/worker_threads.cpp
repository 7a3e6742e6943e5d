// The worker threads: their stacks in one mapping, their starts with every
// signal blocked (a thread inherits the mask, so the process's handlers run
// on the caller's thread), their join.
#include "platform/process/worker_threads.h"

#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

namespace {

// A worker's stack: a few frames of its loop and of the system calls, and the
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

size_t page_bytes() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }

size_t stride() { return page_bytes() + stack_bytes; }

// One mapping of count stacks, each above a guard page; false when the
// system has no room for it.
bool map_stacks(WorkerThreads* workers, int count) {
    size_t size = stride() * static_cast<size_t>(count);
    void* stacks = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (stacks == MAP_FAILED) return false;
    workers->stacks = static_cast<char*>(stacks);
    workers->stacks_size = size;
    for (int k = 0; k < count; k++)
        mprotect(workers->stacks + stride() * static_cast<size_t>(k), page_bytes(), PROT_NONE);
    return true;
}

void* stack_of(const WorkerThreads* workers, int k) {
    return workers->stacks + stride() * static_cast<size_t>(k) + page_bytes();
}

}  // namespace

int default_threads() {
    long cpus = 1;
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) cpus = CPU_COUNT(&set);
#else
    cpus = sysconf(_SC_NPROCESSORS_ONLN);
#endif
    return static_cast<int>(std::clamp<long>(cpus, 1, most_workers + 1));
}

int start_worker_threads(WorkerThreads* workers, int count, int startable, void* (*run)(void*), void* argument) {
    count = std::min(count, most_workers);
    if (startable >= 0) count = std::min(count, startable);
    if (count <= 0 || !map_stacks(workers, count)) return 0;
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    for (int k = 0; k < count; k++) {
        pthread_attr_setstack(&attributes, stack_of(workers, k), stack_bytes);
        if (pthread_create(&workers->threads[k], &attributes, run, argument) != 0) break;
        workers->started++;
    }
    pthread_attr_destroy(&attributes);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return workers->started;
}

void join_worker_threads(WorkerThreads* workers) {
    for (int k = 0; k < workers->started; k++) pthread_join(workers->threads[k], nullptr);
    workers->started = 0;
    if (workers->stacks) munmap(workers->stacks, workers->stacks_size);
    workers->stacks = nullptr;
}
