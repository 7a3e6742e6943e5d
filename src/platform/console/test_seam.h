// What tests can replace in the console: how it is put together (which
// presenter, size, character set and descriptors), where its output goes,
// and what the end of the process does last. console_init() works the
// setup out from the process's surroundings; tests set it directly and
// read the bytes that would go out.
#pragma once
#include <string>

#include "platform/text/charset.h"

enum class PresenterKind { terminal, plain };

struct ConsoleSetup {
    PresenterKind kind = PresenterKind::plain;
    int width = 80;
    int height = 25;
    int output_width = 80;  // W, as output_width() gives it
    Charset charset = Charset::utf8;
    bool colour = true;
    int output_fd = -1;  // -1 keeps the output in console_output_bytes()
    int tty_fd = -1;     // the terminal keys come from, -1 none
    // Standard error for the messages that end a run: standard output's
    // terminal itself (same), a terminal of its own, or plain text; and its
    // descriptor (-1: the messages go where the rest of the output goes).
    enum class Errors { same, terminal, plain } errors = Errors::same;
    int error_fd = -1;
};

void console_setup(const ConsoleSetup& setup);

// Output not yet written (all of it when output_fd is -1).
std::string& console_output_bytes();

// Runs in end_process after the console is finished and before the exit,
// so a hook that throws makes the end of the process observable.
void set_end_process_hook(void (*hook)(int status));
