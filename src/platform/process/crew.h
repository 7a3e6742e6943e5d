// A crew of threads that run one job after another together: the caller's
// thread and up to most_workers workers, started by the caller's thread as
// a set of worker threads (small stacks, every signal blocked). A worker
// allocates nothing; one that cannot start leaves fewer members. The
// workers are joined when the crew is closed.
#pragma once

struct Crew;

// A crew of up to members threads (the caller's included; at most
// most_workers + 1). startable, when not -1, is the number of workers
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
