// The crew's threads. A job is handed out by moving an event count on, and
// its end is told by a count of the workers still in it; threads wait for
// either awake for a short while (the caller's steps between jobs are
// short), then asleep on the count itself (std::atomic::wait).
#include "platform/process/crew.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>

#include "platform/process/worker_threads.h"

namespace {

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

}  // namespace

struct Crew {
    int members = 1;
    CrewJob job = nullptr;
    void* context = nullptr;
    bool stopping = false;
    std::atomic<int> seated{0};     // member numbers taken by the workers
    std::atomic<uint32_t> jobs{0};  // moved on for each job handed out
    std::atomic<int> in_job{0};     // workers still in the current job
    WorkerThreads workers;
};

namespace {

void* worker_main(void* argument) {
    auto* crew = static_cast<Crew*>(argument);
    int member = crew->seated.fetch_add(1, std::memory_order_relaxed) + 1;
    uint32_t seen = 0;
    for (;;) {
        seen = wait_for_change(crew->jobs, seen);
        if (crew->stopping) return nullptr;
        crew->job(crew->context, member);
        if (crew->in_job.fetch_sub(1, std::memory_order_acq_rel) == 1) crew->in_job.notify_one();
    }
}

}  // namespace

Crew* crew_open(int members, int startable) {
    auto* crew = new Crew;
    int workers = std::clamp(members, 1, most_workers + 1) - 1;
    crew->members += start_worker_threads(&crew->workers, workers, startable, worker_main, crew);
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
    for (int left = crew->in_job.load(std::memory_order_acquire); left != 0;)
        left = wait_for_change(crew->in_job, left);
}

void crew_close(Crew* crew) {
    if (crew->members > 1) {
        crew->stopping = true;
        crew->jobs.fetch_add(1, std::memory_order_release);
        crew->jobs.notify_all();
    }
    join_worker_threads(&crew->workers);
    delete crew;
}
