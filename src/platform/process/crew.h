// A crew of threads that run one job after another together: the caller's
// thread and up to seven workers, which the caller's thread starts itself,
// on small stacks of the crew's own. A worker allocates nothing and blocks
// every signal, so the process's handlers run on the caller's thread; a
// worker that cannot start leaves fewer members. The workers are joined
// when the crew is closed.
#pragma once

// The threads a crew may have at most, the caller's included.
inline constexpr int crew_most_members = 8;

// The CPUs the process may use.
int usable_cpus();

struct Crew;

// A crew of up to members threads (the caller's included; at most
// crew_most_members). startable, when not -1, is the number of workers
// whose start succeeds, the starts after them failing (tests).
Crew* crew_open(int members, int startable = -1);

// The members the crew has: the caller's thread and the workers started.
int crew_members(const Crew* crew);

// Runs job on every member at once, the caller's thread being member 0,
// and returns when every member has returned from it. What the members
// wrote is then seen by the caller, and by every member in the next job.
using CrewJob = void (*)(void* context, int member);
void crew_run(Crew* crew, CrewJob job, void* context);

// Stops and joins the workers and frees the crew.
void crew_close(Crew* crew);
