// How the console is put together: which presenter, size and character
// set. console_init() works these out from the process's surroundings;
// tests set them directly and read the bytes that would go out.
#pragma once
#include <string>

#include "platform/charset.h"

enum class PresenterKind { terminal, plain };

struct ConsoleSetup {
    PresenterKind kind = PresenterKind::plain;
    int width = 80;
    int height = 25;
    Charset charset = Charset::utf8;
    bool colour = true;
    int output_fd = -1;  // -1 keeps the output in console_output_bytes()
    int tty_fd = -1;     // the terminal keys come from, -1 none
};

void console_setup(const ConsoleSetup& setup);

// Output not yet written (all of it when output_fd is -1).
std::string& console_output_bytes();

// Test seam: runs in end_process after the console is finished and before
// the exit, so a hook that throws makes the end of the process observable.
void set_end_process_hook(void (*hook)(int status));
