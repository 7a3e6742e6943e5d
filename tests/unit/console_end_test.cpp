// The end of the process, which flushes the console and the streams, and
// the messages of failures, after everything else, on standard error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/console/console.h"
#include "platform/console/test_seam.h"
#include "support/temp_dir.h"

TEST(ConsoleDeathTest, EndingTheProcessFlushesTheConsoleAndTheStreams) {
    std::string console_name = scratch_base() + "/qlst-end-console-XXXXXX";
    std::string stream_name = scratch_base() + "/qlst-end-stream-XXXXXX";
    char* console_path = console_name.data();
    char* stream_path = stream_name.data();
    int console_fd = mkstemp(console_path);
    int stream_fd = mkstemp(stream_path);
    ASSERT_GE(console_fd, 0);
    ASSERT_GE(stream_fd, 0);
    close(stream_fd);
    EXPECT_EXIT(
        {
            ConsoleSetup setup;
            setup.kind = PresenterKind::plain;
            setup.width = 20;
            setup.height = 5;
            setup.output_fd = console_fd;
            console_setup(setup);
            write_text("held in the console");
            FILE* stream = std::fopen(stream_path, "w");
            std::fputs("held in a stream", stream);
            end_process(7);
        },
        testing::ExitedWithCode(7), "");
    auto contents = [](const char* path) {
        std::string text;
        if (FILE* f = std::fopen(path, "r")) {
            char buffer[256];
            size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
            std::fclose(f);
        }
        return text;
    };
    EXPECT_EQ(contents(console_path), "held in the console\n");
    EXPECT_EQ(contents(stream_path), "held in a stream");
    close(console_fd);
    unlink(console_path);
    unlink(stream_path);
}

namespace {

struct Ended {};
[[noreturn]] void throw_ended(int) { throw Ended{}; }

// A console of the kind with standard error of the kind, in memory, that
// has written text in colours 1 on 0.
void console_that_wrote(PresenterKind kind, ConsoleSetup::Errors errors, const char* text) {
    ConsoleSetup setup;
    setup.kind = kind;
    setup.errors = errors;
    console_setup(setup);
    set_colours(1, 0);
    write_text(text);
}

}  // namespace

// A message that ends the run after output of standard output's own: on
// the same terminal it follows as drawn, on a terminal of its own it comes
// after standard output's end, and as plain text it is a line of its own.
// Its line is ended either way. (The output stays in memory, all of it in
// the one buffer.)
TEST(EndWithFailure, FollowsTheOutputOnEachKindOfStandardError) {
    using Errors = ConsoleSetup::Errors;
    struct Case {
        PresenterKind kind;
        Errors errors;
        const char* message;
        const char* out;
    };
    const Case cases[] = {
        {PresenterKind::terminal, Errors::same, "ERROR opening file",
         "\r\x1b[0;34;49mmenu\x1b[0;91;49mERROR opening file\n\r\x1b[0m"},
        {PresenterKind::terminal, Errors::plain, "\n\rInvalid switch, so there.\n\r",
         "\r\x1b[0;34;49mmenu\x1b[0mInvalid switch, so there.\n"},
        {PresenterKind::plain, Errors::terminal, "\n\rOut of memory.\n\r",
         "menu\n\n\r\x1b[0;91;49mOut of memory.\n\r\x1b[0m"},
        {PresenterKind::plain, Errors::plain, "Invalid drive, so there.\n\r", "menu\nInvalid drive, so there.\n"},
    };
    for (const Case& c : cases) {
        console_that_wrote(c.kind, c.errors, "menu");
        set_end_process_hook(throw_ended);
        EXPECT_THROW(end_with_failure(c.message), Ended);
        set_end_process_hook(nullptr);
        EXPECT_EQ(console_output_bytes(), c.out) << c.message;
    }
}

// A failure that does not end the run: its message on a line of its own
// in the failure colours (the path in it shown as a file's, so a control
// shows as '?'), after what standard output had, and the output goes on.
TEST(ReportFailure, GoesOnAfterTheMessageOnEachKindOfStandardError) {
    using Errors = ConsoleSetup::Errors;
    struct Case {
        PresenterKind kind;
        Errors errors;
        const char* out;
    };
    const Case cases[] = {
        {PresenterKind::terminal, Errors::same,
         "\r\x1b[0;34;49mmenu\n\r\x1b[0;91;49mCannot read C:x?y: gone.\n\r\x1b[0;34;49mnext\x1b[0m"},
        {PresenterKind::terminal, Errors::plain, "\r\x1b[0;34;49mmenu\n\rCannot read C:x?y: gone.\nnext\x1b[0m"},
        {PresenterKind::plain, Errors::terminal, "menu\n\r\x1b[0;91;49mCannot read C:x?y: gone.\n\x1b[0mnext\n"},
        {PresenterKind::plain, Errors::plain, "menu\nCannot read C:x?y: gone.\nnext\n"},
    };
    for (const Case& c : cases) {
        console_that_wrote(c.kind, c.errors, "menu\n\r");
        report_failure(
            "Cannot read C:x\x1b"
            "y: gone.");
        set_colours(1, 0);
        write_text("next");
        console_finish();
        EXPECT_EQ(console_output_bytes(), c.out) << static_cast<int>(c.errors);
    }
}
