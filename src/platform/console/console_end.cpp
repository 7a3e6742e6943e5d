// The end of the process and the messages of failures: the console
// finished and the terminal left as it was found, the messages that end a
// run and those of failures that do not, each after everything the
// console wrote so far, on standard error, and the end of a failed write.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/console_state.h"
#include "platform/console/terminal.h"
#include "platform/console/test_seam.h"

namespace {

// A message as a line of plain text on standard error, without the
// console: its carriage returns and leading line breaks dropped.
void write_plain_message(const char* text) {
    char line[256] = {};
    size_t n = 0;
    while (*text == '\n' || *text == '\r') text++;
    for (; *text && n < sizeof line - 1; text++) {
        if (*text != '\r') line[n++] = *text;
    }
    if (n == 0 || line[n - 1] != '\n') line[n++] = '\n';
    write_all(STDERR_FILENO, line, n);
}

// The console's output goes on standard error from here, drawn by the
// presenter for it; standard output has all it was given. True when the
// messages go out as plain text.
bool switch_to_errors() {
    Console& state = console_state;
    if (state.error_presenter) {
        state.presenter->finish(model_column());
        state.presenter = std::move(state.error_presenter);
        console.presenter = state.presenter.get();
    } else {
        state.output.flush();
    }
    if (state.output.fd >= 0 && state.error_fd >= 0) state.output.fd = state.error_fd;
    return state.errors == ConsoleSetup::Errors::plain;
}

// The end of the process once the console is finished. What is left then
// is memory and descriptors, which the system takes back at once, and C
// streams, which are flushed here. Ending without the destructors of the
// static objects spares the frees of a heap that held every entry (the
// allocator's merging of its free blocks alone takes milliseconds at
// 100,000 entries). A build with the leak checker ends normally, so that
// the check at exit still runs.
[[noreturn]] void exit_now(int status) {
#if defined(__SANITIZE_ADDRESS__)
    std::exit(status);
#else
    std::fflush(nullptr);
    ::_exit(status);
#endif
}

}  // namespace

// As every filter, a failed write says so on standard error and ends with
// status 1. A closed pipe is no error to report (it ends the process by
// SIGPIPE unless that signal is ignored).
void output_failed(int error) {
    if (error != EPIPE) {
        char message[256];
        int n = std::snprintf(message, sizeof message, "qlst: write error: %s\n", std::strerror(error));
        if (n > 0) write_all(STDERR_FILENO, message, std::min(static_cast<size_t>(n), sizeof message - 1));
    }
    end_process(1);
}

void console_finish() {
    Console& state = console_state;
    if (!state.finished) {
        state.finished = true;
        if (state.presenter) state.presenter->finish(model_column());
        state.output.flush();
    }
    terminal_restore();
}

void set_end_process_hook(void (*hook)(int status)) { console_state.end_process_hook = hook; }

void end_process(int status) {
    console_finish();
    if (console_state.end_process_hook) console_state.end_process_hook(status);
    exit_now(status);
}

void end_with_failure(const char* text) {
    if (!console_is_set_up()) {
        write_plain_message(text);
        end_process(1);
    }
    clip_output(0);  // a message is never cut
    if (switch_to_errors()) {
        write_text("\r");  // a line of its own, from its first column
        while (*text == '\n' || *text == '\r') text++;
    }
    set_colours(failure_colours);
    write_text(text);
    write_line_end();
    end_process(1);
}

void report_failure(const char* text) {
    size_t length = std::strlen(text);
    if (!console_is_set_up()) {
        write_plain_message(text);
        return;
    }
    Console& state = console_state;
    Output& output = state.output;
    std::vector<ShownChar> chars(length);
    size_t count = show_text(text, length, state.glyphs.charset, chars.data());
    // What the console wrote so far goes first; then, for the message
    // alone, the output goes to standard error, and a failed write of it
    // does not end the run.
    state.presenter->flush(model_column());
    output.flush();
    int output_fd = output.fd;
    void (*on_error)(int) = output.on_error;
    bool failed = output.failed;
    if (output.fd >= 0 && state.error_fd >= 0) output.fd = state.error_fd;
    output.on_error = nullptr;
    output.failed = false;
    if (state.errors == ConsoleSetup::Errors::same) {
        // Standard output's own terminal: drawn as the rest of the screen.
        set_colours(failure_colours);
        console_model_draw(chars.data(), count);
        write_line_end();
        state.presenter->flush(model_column());
    } else if (state.errors == ConsoleSetup::Errors::terminal) {
        // A terminal of its own, which the console's model never sees.
        auto attr = static_cast<unsigned char>(failure_colours.foreground | failure_colours.background << 4);
        state.error_presenter->draw_chars(1, 1, chars.data(), count, attr);
        state.error_presenter->line_feed(1, 1, attr);
        state.error_presenter->finish(0);
    } else {
        // A line of plain text, as long as it is.
        char* out = output.room(max_cell_bytes * count + 1);
        for (size_t k = 0; k < count; k++) out = encode_cell(state.glyphs, chars[k].ch, chars[k].marks, out);
        *out++ = '\n';
        output.keep_to(out);
    }
    output.flush();
    output.fd = output_fd;
    output.on_error = on_error;
    output.failed = failed;
}
