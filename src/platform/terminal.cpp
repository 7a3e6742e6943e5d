// Keyboard mode of the controlling terminal and the signal handlers that
// leave the terminal as it was found: SGR 0 and the saved termios on
// SIGINT, SIGTERM, SIGHUP and SIGQUIT (then the default action), before a
// stop on SIGTSTP, and raw mode back on SIGCONT.
#include "platform/terminal.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace {

int tty = -1;
struct termios saved_mode;
struct termios raw_mode;
volatile sig_atomic_t have_saved = 0;
volatile sig_atomic_t raw_wanted = 0;  // raw mode was entered and is kept
volatile sig_atomic_t raw_active = 0;  // raw mode is in force now
volatile sig_atomic_t attributes_sent = 0;
volatile sig_atomic_t continued = 0;

const int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Async-signal-safe: only write(2) and tcsetattr(3).
void restore_now() {
    if (attributes_sent) {
        static const char reset[] = "\x1b[0m";
        ssize_t ignored = ::write(STDOUT_FILENO, reset, sizeof reset - 1);
        (void)ignored;
    }
    if (raw_active && have_saved) {
        ::tcsetattr(tty, TCSANOW, &saved_mode);
        raw_active = 0;
    }
}

// Raw mode again after a stop, only while the process is in the
// foreground: a background process leaves the terminal alone.
void reenter_raw_if_foreground() {
    if (raw_wanted && !raw_active && have_saved && ::tcgetpgrp(tty) == ::getpgrp()) {
        if (::tcsetattr(tty, TCSANOW, &raw_mode) == 0) raw_active = 1;
    }
}

void on_ending_signal(int sig) {
    restore_now();
    // The handler was reset to the default action on entry and the signal
    // is not blocked: raising it ends the process with that signal.
    ::raise(sig);
}

void on_continue(int) {
    int saved_errno = errno;
    reenter_raw_if_foreground();
    continued = 1;
    errno = saved_errno;
}

void on_stop(int);

void set_handler(int sig, void (*handler)(int), int flags) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    ::sigaction(sig, &action, nullptr);
}

void on_stop(int) {
    int saved_errno = errno;
    restore_now();
    set_handler(SIGTSTP, SIG_DFL, 0);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(SIGTSTP);
    // Continued.
    set_handler(SIGTSTP, on_stop, SA_RESTART);
    reenter_raw_if_foreground();
    continued = 1;
    errno = saved_errno;
}

bool ignored(int sig) {
    struct sigaction current = {};
    ::sigaction(sig, nullptr, &current);
    return current.sa_handler == SIG_IGN;
}

}  // namespace

void terminal_setup(int tty_fd) {
    tty = tty_fd;
    if (tty >= 0 && ::tcgetattr(tty, &saved_mode) == 0) {
        raw_mode = saved_mode;
        raw_mode.c_lflag &= static_cast<tcflag_t>(~(ECHO | ICANON | IEXTEN));
        raw_mode.c_lflag |= ISIG;
        raw_mode.c_iflag &= static_cast<tcflag_t>(~(ICRNL | INLCR | IGNCR | ISTRIP));
        raw_mode.c_cc[VMIN] = 1;
        raw_mode.c_cc[VTIME] = 0;
        have_saved = 1;
    }
    // A signal that was ignored when the process started stays ignored.
    for (int sig : ending_signals) {
        if (!ignored(sig)) set_handler(sig, on_ending_signal, SA_RESETHAND | SA_NODEFER);
    }
    if (!ignored(SIGTSTP)) set_handler(SIGTSTP, on_stop, SA_RESTART);
    set_handler(SIGCONT, on_continue, SA_RESTART);
}

void terminal_enter_raw() {
    if (!have_saved || raw_active) return;
    raw_wanted = 1;
    if (::tcsetattr(tty, TCSANOW, &raw_mode) == 0) raw_active = 1;
}

void terminal_restore() {
    if (raw_active && have_saved) ::tcsetattr(tty, TCSANOW, &saved_mode);
    raw_active = 0;
    raw_wanted = 0;
    attributes_sent = 0;
}

void terminal_note_attributes_sent() { attributes_sent = 1; }

bool terminal_take_continued() {
    if (!continued) return false;
    continued = 0;
    return true;
}
