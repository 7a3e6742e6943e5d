// Buffered output: bytes gather in memory and go out in large writes.
#include "platform/console/output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

bool write_all(int fd, const char* bytes, size_t length) {
    int stalls = 0;
    while (length > 0) {
        ssize_t n = ::write(fd, bytes, length);
        if (n > 0) {
            bytes += n;
            length -= static_cast<size_t>(n);
            stalls = 0;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && stalls < 100) {
            // A non-blocking descriptor that is full: wait until it drains.
            struct pollfd p = {fd, POLLOUT, 0};
            ::poll(&p, 1, 100);
            stalls++;
            continue;
        }
        if (n == 0) errno = EIO;  // nothing taken and no reason given
        return false;
    }
    return true;
}

void Output::put_number(int value) {
    char digits[12];
    int n = 0;
    unsigned int v = value < 0 ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (value < 0) put('-');
    while (n > 0) put(digits[--n]);
}

void Output::flush() {
    if (fd < 0 || data.empty()) return;
    bool written = failed || write_all(fd, data.data(), data.size());
    int error = errno;
    data.clear();
    if (written) return;
    failed = true;
    if (on_error) on_error(error);
}
