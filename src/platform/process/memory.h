// Process-wide settings of the memory allocator, and what an allocation
// that cannot be satisfied does.
#pragma once

// Called once at process start, before anything large is allocated.
// on_exhausted runs in place of std::bad_alloc when an allocation of the
// main thread cannot be satisfied (so no exception needs memory of its
// own); it must end the process. Other threads still get std::bad_alloc.
void memory_setup(void (*on_exhausted)());
