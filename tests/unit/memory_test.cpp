// An allocation that cannot be satisfied ends in the handler given, not in
// an exception that would itself need memory.
#include "platform/process/memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

struct Exhausted {};
[[noreturn]] void on_exhausted() { throw Exhausted{}; }

void* volatile kept;  // so the allocation cannot be left out

}  // namespace

TEST(Memory, FailedAllocationRunsTheHandler) {
    if (sanitized) GTEST_SKIP() << "the sanitizer's allocator reports a huge allocation itself";
    memory_setup(on_exhausted);
    EXPECT_THROW(kept = ::operator new(SIZE_MAX / 2), Exhausted);
    std::set_new_handler(nullptr);
}
