// get_char and read_line over keys fed through the keyboard's test seam,
// the end of the process, which flushes the console and the streams, and
// the messages that end a run, after everything else, on standard error.
#include "platform/console/console.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/console/console_model.h"
#include "platform/console/test_seam.h"
#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/test_seam.h"
#include "support/console_rows.h"
#include "support/temp_dir.h"

namespace {

void setup_with_keys(const std::string& keys) {
    ConsoleSetup s;
    s.kind = PresenterKind::plain;
    s.width = 20;
    s.height = 5;
    console_setup(s);
    keyboard_feed_for_test(keys.data(), keys.size());
}

std::string read(int capacity, const std::string& keys, int* count) {
    setup_with_keys(keys);
    char buffer[40];
    std::memset(buffer, 'Z', sizeof buffer);
    buffer[0] = static_cast<char>(capacity);
    char* text = read_line(buffer);
    EXPECT_EQ(text, buffer + 2);
    *count = buffer[1];
    return text;
}

std::string row1() {
    std::string text = console_row_text(1);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

}  // namespace

TEST(GetChar, ExtendedKeyLeavesItsScanCodePending) {
    setup_with_keys("\x1b[Ba\x1b");
    EXPECT_EQ(get_char(), 0);
    EXPECT_EQ(get_char(), 80);
    EXPECT_EQ(get_char(), 'a');
    EXPECT_EQ(get_char(), 27);  // a lone ESC at the end of the input
    EXPECT_EQ(get_char(), 13);  // no more keys: as with no terminal
}

TEST(GetChar, WithoutTerminalGivesEnterAtOnce) {
    ConsoleSetup s;
    console_setup(s);
    EXPECT_EQ(get_char(), 13);
    EXPECT_FALSE(console_is_interactive());
}

TEST(ReadLine, CapacityLimitsWhatIsTakenAndEchoed) {
    int count = 0;
    EXPECT_EQ(read(4, "abcde\r", &count), "abc");
    EXPECT_EQ(count, 3);
    EXPECT_EQ(row1(), "abc");
    EXPECT_EQ(cursor_column(), 4);
}

TEST(ReadLine, BackspaceAndCursorLeftRemove) {
    struct Case {
        std::string keys;
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"ab\x7f"
         "c\r",
         "ac", "ac"},
        {"ab\x1b[Dc\r", "ac", "ac"},
        {"abc\x7f\x7f\x7f\x7f"
         "d\r",
         "d", "d"},                                     // nothing more to remove: nothing echoed
        {"a\x1b[A\x1b[C\x1b[6~\x1bOPb\r", "ab", "ab"},  // other extended keys ignored
        {"\x1b"
         "b\r",
         "", ""},                     // ESC + key is an Alt combination
        {"x\x1b", "x\x1b", "x\x1b"},  // a lone Esc is a character
        {"\r", "", ""},
        {" \r", " ", ""},
    };
    for (const Case& c : cases) {
        int count = 0;
        EXPECT_EQ(read(4, c.keys, &count), c.text) << c.keys;
        EXPECT_EQ(count, static_cast<int>(std::strlen(c.text))) << c.keys;
        EXPECT_EQ(row1(), c.shown) << c.keys;
    }
}

TEST(ReadLine, EchoesAtTheCursorInTheCurrentColours) {
    setup_with_keys("ab\x7f\r");
    move_cursor(15, 3);
    set_colours(15, 1);
    char buffer[8] = {4};
    read_line(buffer);
    EXPECT_EQ(console_cell(15, 3).ch, 'a');
    EXPECT_EQ(console_cell(15, 3).attr, 0x1F);
    EXPECT_EQ(console_cell(16, 3).ch, ' ');
    EXPECT_EQ(console_cell(16, 3).attr, 0x1F);
    EXPECT_EQ(cursor_column(), 16);
}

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

TEST(OutputWidth, AWholeNumberFrom40To1000AndNothingElse) {
    struct Case {
        const char* text;
        int width;
    };
    const Case cases[] = {
        {"40", 40},   {"80", 80}, {"1000", 1000}, {"0040", 40},
        {"", 0},      {"39", 0},  {"1001", 0},    {"0", 0},
        {"-80", 0},   {"+80", 0}, {" 80", 0},     {"80 ", 0},
        {"12abc", 0}, {"8e1", 0}, {"0x50", 0},    {"99999999999999999999", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_output_width(c.text), c.width) << '"' << c.text << '"';
}

// The width chosen: plain text becomes that wide (80 at least), a terminal
// keeps its own.
TEST(OutputWidth, ChosenForPlainTextAndForATerminal) {
    for (PresenterKind kind : {PresenterKind::plain, PresenterKind::terminal}) {
        ConsoleSetup setup;
        setup.kind = kind;
        setup.width = 70;
        setup.output_width = 70;
        console_setup(setup);
        EXPECT_EQ(output_width(), 70);
        console_choose_width(250);
        EXPECT_EQ(output_width(), 250);
        EXPECT_EQ(query_screen_width(), kind == PresenterKind::plain ? 250 : 70);
        write_text(std::string(200, 'x').c_str());
        EXPECT_EQ(cursor_row(), kind == PresenterKind::plain ? 1 : 3);
        console_choose_width(40);
        EXPECT_EQ(output_width(), 40);
        EXPECT_EQ(query_screen_width(), kind == PresenterKind::plain ? 80 : 70);
    }
    console_setup(ConsoleSetup{});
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
