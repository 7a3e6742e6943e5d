// Key reading from a real pseudo-terminal: raw mode, the wait after a lone
// Esc, sequences split across reads, the end of the terminal, and the
// redraw after a continue.
#include "platform/console/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/console/console.h"
#include "platform/console/test_seam.h"
#include "platform/keyboard/test_seam.h"

namespace {

struct Pty {
    int master = -1;
    int slave = -1;
    Pty() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
        slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    }
    ~Pty() {
        if (slave >= 0) close(slave);
        if (master >= 0) close(master);
    }
    void send(const std::string& bytes) const {
        ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Returns once the reader has taken every byte sent.
    void wait_taken() const {
        struct pollfd p = {slave, POLLIN, 0};
        while (poll(&p, 1, 0) > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

void setup_on(const Pty& pty) {
    ConsoleSetup s;
    s.kind = PresenterKind::terminal;
    s.colour = false;
    s.tty_fd = pty.slave;
    terminal_setup(pty.slave);
    console_setup(s);
}

int redraws = 0;
void count_redraw() {
    redraws++;
    write_text("R");
}

}  // namespace

TEST(ConsoleTty, RawModeWhileReadingAndRestoredAtTheEnd) {
    Pty pty;
    ASSERT_GE(pty.slave, 0);
    struct termios before;
    ASSERT_EQ(tcgetattr(pty.slave, &before), 0);
    setup_on(pty);
    EXPECT_TRUE(console_is_interactive());
    pty.send("a\r");
    EXPECT_EQ(get_char(), 'a');
    struct termios raw;
    tcgetattr(pty.slave, &raw);
    EXPECT_FALSE(raw.c_lflag & (ECHO | ICANON));
    EXPECT_TRUE(raw.c_lflag & ISIG);
    EXPECT_FALSE(raw.c_iflag & ICRNL);
    EXPECT_EQ(raw.c_oflag, before.c_oflag);
    EXPECT_EQ(get_char(), 13);  // CR arrives as CR
    console_finish();
    struct termios after;
    tcgetattr(pty.slave, &after);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
}

TEST(ConsoleTty, LoneEscapeAfterAWaitAndSplitSequencesWhole) {
    Pty pty;
    ASSERT_GE(pty.slave, 0);
    setup_on(pty);
    pty.send("\x1b");
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(get_char(), 27);
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(45));
    EXPECT_LT(waited, std::chrono::milliseconds(1000));

    // The rest of a sequence in a later read: it is waited for without a
    // limit here, so it is sent once the first part has been read, however
    // long that takes.
    keyboard_wait_for_rest_for_test(true);
    std::thread later([&] {
        pty.send("\x1b[");
        pty.wait_taken();
        pty.send("6~");
    });
    EXPECT_EQ(get_char(), 0);
    EXPECT_EQ(get_char(), 81);
    later.join();
    keyboard_wait_for_rest_for_test(false);
    console_finish();
}

TEST(ConsoleTty, EndOfTheTerminalEndsTheProcess) {
    EXPECT_EXIT(
        {
            Pty pty;
            setup_on(pty);
            close(pty.master);
            pty.master = -1;
            get_char();
        },
        testing::ExitedWithCode(1), "");
}

TEST(ConsoleTty, ContinueRunsTheRedrawBeforeTheNextWait) {
    Pty pty;
    ASSERT_GE(pty.slave, 0);
    setup_on(pty);
    console_on_continue(count_redraw);
    redraws = 0;
    pty.send("x");
    EXPECT_EQ(get_char(), 'x');
    EXPECT_EQ(redraws, 0);
    raise(SIGCONT);
    pty.send("y");
    EXPECT_EQ(get_char(), 'y');
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(console_output_bytes().find('R') != std::string::npos, true);
    pty.send("z");
    EXPECT_EQ(get_char(), 'z');
    EXPECT_EQ(redraws, 1);
    console_on_continue(nullptr);
    console_finish();
}
