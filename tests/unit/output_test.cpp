// The buffered output path: a failed write reported once, with its reason,
// and a buffer that never grows once set aside.
#include "platform/console/output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Shared between record and the test body; errors goes back to zero for each case, while
// last_error keeps its value until the next report.
int errors = 0;
int last_error = 0;
void record(int error) {
    errors++;
    last_error = error;
}

}  // namespace

TEST(Output, FailedWriteIsReportedOnceWithItsReason) {
    struct Case {
        const char* device;
        int flags;
        int error;
    };
    // Both devices open without trouble and fail only at the write: /dev/full with ENOSPC, a
    // descriptor opened read-only with EBADF.
    const Case cases[] = {
        {"/dev/full", O_WRONLY, ENOSPC}, {"/dev/null", O_RDONLY, EBADF},  // what a closed standard output holds
    };
    for (const Case& c : cases) {
        Output out;
        out.fd = open(c.device, c.flags | O_CLOEXEC);
        ASSERT_GE(out.fd, 0);
        out.on_error = record;
        errors = 0;
        out.put("listing");
        EXPECT_EQ(errors, 0) << "nothing is written before a flush";
        out.flush();
        EXPECT_EQ(errors, 1) << c.device;
        EXPECT_EQ(last_error, c.error) << c.device;
        // Twice flush_size, so the text exceeds the threshold by itself; the count must stay at 1
        // and the buffer must still end up empty.
        out.put(std::string(Output::flush_size * 2, 'x').c_str());
        out.flush();
        EXPECT_EQ(errors, 1) << "later bytes are dropped";
        EXPECT_TRUE(out.data.empty());
        close(out.fd);
    }
}

TEST(Output, BufferNeverGrowsOnceSetAside) {
    Output out;
    out.fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(out.fd, 0);
    out.reserve();
    const size_t capacity = out.data.capacity();
    const char* piece = "0123456789abcdef";
    for (int k = 0; k < 100000; k++) {
        // Lengths run from 0 to 16, from an empty piece to the whole of it.
        out.put(piece, static_cast<size_t>(k % 17));
        out.put('c');
        out.put_number(k);
        // Room for 0 to 4096 bytes is asked for and half of it kept, rounded down: 4096 gives
        // 2048, 1 gives 0.
        size_t max = static_cast<size_t>(k % 4097);
        char* at = out.room(max);
        out.keep_to(at + max / 2);
        ASSERT_EQ(out.data.capacity(), capacity) << k;
    }
    close(out.fd);
}
