// Key reading: bytes from the terminal in raw mode into a small buffer,
// decoded key by key; the scan code of an extended key stays pending; a
// lone ESC is decided after 50 ms. The end of the terminal ends the process.
#include "platform/keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/console_model.h"
#include "platform/keys.h"
#include "platform/terminal.h"

namespace {

constexpr int escape_wait_ms = 50;

int tty = -1;
unsigned char input[256];
size_t input_length = 0;
int pending_scan = -1;
void (*redraw_after_continue)() = nullptr;
bool feeding = false;  // test bytes instead of the terminal
std::string feed;

enum class Read { bytes, timeout, interrupted };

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
    if (ready < 0) {
        if (errno == EINTR || errno == EAGAIN) return Read::interrupted;
        end_process(1);
    }
    if (ready == 0) return Read::timeout;
    ssize_t n = ::read(tty, input + input_length, sizeof input - input_length);
    if (n > 0) {
        input_length += static_cast<size_t>(n);
        return Read::bytes;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return Read::interrupted;
    // The terminal is gone (end of file or an error): never spin on it.
    end_process(1);
}

void handle_continue() {
    if (!terminal_take_continued()) return;
    terminal_enter_raw();
    if (console.presenter) console.presenter->forget_state();
    if (redraw_after_continue) redraw_after_continue();
    if (console.presenter) console.presenter->flush();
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

void keyboard_on_continue(void (*redraw)()) { redraw_after_continue = redraw; }

void keyboard_feed_for_test(const char* bytes, size_t length) {
    feeding = true;
    feed.append(bytes, length);
}

int keyboard_get_char() {
    if (pending_scan >= 0) {
        int scan = pending_scan;
        pending_scan = -1;
        return scan;
    }
    if (feeding && feed.empty() && input_length == 0) {
        feeding = false;
        return 13;
    }
    if (!feeding) {
        if (tty < 0) return 13;
        terminal_enter_raw();
    }
    for (;;) {
        if (!feeding) handle_continue();
        if (input_length == 0) {
            if (read_more(-1) == Read::timeout && feeding) {
                feeding = false;
                return 13;
            }
            continue;
        }
        KeyCode key;
        size_t used = decode_key(input, input_length, false, &key);
        if (used == 0) {
            // The key may go on: wait a moment for the rest of it.
            Read r = read_more(escape_wait_ms);
            if (r == Read::bytes || r == Read::interrupted) continue;
            used = decode_key(input, input_length, true, &key);
        }
        consume(used);
        if (key.code < 0) continue;
        if (key.code == 0) pending_scan = key.scan;
        return key.code;
    }
}
