// Shared pieces of the fuzz targets: a failed check that libFuzzer reports
// as a crash, the process end turned into an exception, and the console
// kept in memory.
#pragma once
#include <cstdio>
#include <cstdlib>

#include "platform/console/test_seam.h"

// A broken invariant: says which and aborts, which libFuzzer records.
#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)

// What end_process throws once fuzz_catch_process_end() is in force.
struct ProcessEnd {
    int status;
};

inline void throw_process_end(int status) { throw ProcessEnd{status}; }

inline void fuzz_catch_process_end() { set_end_process_hook(throw_process_end); }

// A console of the given size whose output stays in console_output_bytes().
inline void fuzz_console_in_memory(PresenterKind kind = PresenterKind::plain, int width = 80, int height = 25,
                                   Charset charset = Charset::utf8, bool colour = true) {
    ConsoleSetup setup;
    setup.kind = kind;
    setup.width = width;
    setup.height = height;
    setup.charset = charset;
    setup.colour = colour;
    setup.output_fd = -1;
    setup.tty_fd = -1;
    console_setup(setup);
}
