// The allocator's handling of large blocks, and the end of the process when
// memory runs out. A listing grows a few arrays of megabytes during the scan
// and the sort, and frees most of them again. Taken from the heap rather
// than mapped on their own, and kept there when freed rather than handed
// back to the system, that memory serves the arrays that follow instead of
// every page of it faulting in twice.
#include "platform/process/memory.h"

#include <pthread.h>

#include <cstdlib>  // tells which C library this is
#include <new>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

pthread_t main_thread;
void (*exhausted)() = nullptr;

void on_allocation_failure() {
    if (exhausted != nullptr && pthread_equal(pthread_self(), main_thread)) exhausted();
    throw std::bad_alloc();
}

}  // namespace

void memory_setup(void (*on_exhausted)()) {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 << 20);  // the most that the allocator takes
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
    main_thread = pthread_self();
    exhausted = on_exhausted;
    std::set_new_handler(on_allocation_failure);
}
