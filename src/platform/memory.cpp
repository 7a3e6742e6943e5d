// The allocator's handling of large blocks. A listing grows a few arrays of
// megabytes during the scan and the sort, frees them, and then makes a node
// for every entry. Taken from the heap rather than mapped on their own, and
// kept there when freed rather than handed back to the system, that memory
// goes to the nodes instead of every page of it faulting in twice.
#include "platform/memory.h"

#include <cstdlib>  // tells which C library this is
#if defined(__GLIBC__)
#include <malloc.h>
#endif

void memory_setup() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 << 20);  // the most that the allocator takes
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
}
