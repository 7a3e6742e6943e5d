// Key reading: bytes from the terminal into a small buffer, decoded key by
// key; the scan code of an extended key stays pending; a lone ESC is
// decided after 50 ms. A signal or the end of the terminal is reported.
#include "platform/keyboard/keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/keyboard/key_codes.h"
#include "platform/keyboard/test_seam.h"

namespace {

constexpr int escape_wait_ms = 50;
bool escape_wait_unlimited = false;  // a test's choice

int tty = -1;
unsigned char input[256];
size_t input_length = 0;
int pending_scan = -1;
bool feeding = false;  // test bytes instead of the terminal
std::string feed;

enum class Read { bytes, timeout, interrupted, hang_up };

// Waits up to timeout_ms (-1: for ever) for bytes and appends them.
Read read_more(int timeout_ms) {
    if (feeding) {
        if (feed.empty()) return Read::timeout;
        size_t n = std::min(feed.size(), sizeof input - input_length);
        std::memcpy(input + input_length, feed.data(), n);
        feed.erase(0, n);
        input_length += n;
        return Read::bytes;
    }
    struct pollfd p = {tty, POLLIN, 0};
    int ready = ::poll(&p, 1, timeout_ms);
    if (ready < 0) return errno == EINTR || errno == EAGAIN ? Read::interrupted : Read::hang_up;
    if (ready == 0) return Read::timeout;
    ssize_t n = ::read(tty, input + input_length, sizeof input - input_length);
    if (n > 0) {
        input_length += static_cast<size_t>(n);
        return Read::bytes;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return Read::interrupted;
    // The terminal is gone (end of file or an error): never spin on it.
    return Read::hang_up;
}

void consume(size_t n) {
    std::memmove(input, input + n, input_length - n);
    input_length -= n;
}

}  // namespace

void keyboard_setup(int tty_fd) {
    tty = tty_fd;
    input_length = 0;
    pending_scan = -1;
    feeding = false;
    feed.clear();
}

void keyboard_feed_for_test(const char* bytes, size_t length) {
    feeding = true;
    feed.append(bytes, length);
}

void keyboard_wait_for_rest_for_test(bool unlimited) { escape_wait_unlimited = unlimited; }

KeyRead keyboard_read(int* code) {
    if (pending_scan >= 0) {
        *code = pending_scan;
        pending_scan = -1;
        return KeyRead::key;
    }
    *code = KEY_ENTER;
    if (!feeding && tty < 0) return KeyRead::key;
    for (;;) {
        if (input_length == 0) {
            Read r = read_more(-1);
            if (r == Read::timeout && feeding) {
                feeding = false;
                return KeyRead::key;
            }
            if (r == Read::interrupted) return KeyRead::interrupted;
            if (r == Read::hang_up) return KeyRead::hang_up;
            continue;
        }
        KeyCode key;
        size_t used = decode_key(input, input_length, false, &key);
        if (used == 0) {
            // The key may go on: wait a moment for the rest of it.
            Read r = read_more(escape_wait_unlimited ? -1 : escape_wait_ms);
            if (r == Read::bytes) continue;
            if (r == Read::interrupted) return KeyRead::interrupted;
            if (r == Read::hang_up) return KeyRead::hang_up;
            used = decode_key(input, input_length, true, &key);
        }
        consume(used);
        if (key.code < 0) continue;
        if (key.code == 0) pending_scan = key.scan;
        *code = key.code;
        return KeyRead::key;
    }
}
