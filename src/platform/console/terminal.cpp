// Keyboard mode of the controlling terminal and the signal handlers that
// leave the terminal as it was found: SGR 0 and the saved termios on every
// signal whose default action ends the process (then that action), before
// a stop on SIGTSTP, and raw mode back on SIGCONT. An ending signal also
// removes the temporary file of a save in progress. The handlers never
// wait: the mode is set without waiting for output, and the reset goes out
// only as far as the terminal takes it at once, so the first ending signal
// always ends the process, also when nobody reads the terminal.
#include "platform/console/terminal.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/temporary_file.h"

namespace {

int tty = -1;
int reset_fd = -1;  // standard output's terminal, opened again without blocking
struct termios saved_mode;
struct termios raw_mode;
volatile sig_atomic_t have_saved = 0;
volatile sig_atomic_t raw_wanted = 0;  // raw mode was entered and is kept
// Raw mode may be in force: set before the change and cleared after the
// mode is back, so that a signal at any point between restores the saved
// mode, which is right whether the change has been made yet or not.
volatile sig_atomic_t raw_active = 0;
volatile sig_atomic_t attributes_sent = 0;
volatile sig_atomic_t continued = 0;

// The signals whose default action ends the process, those that dump core
// included; the real-time signals are added at setup.
const int ending_signals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,
#if defined(SIGEMT)
    SIGEMT,
#endif
#if defined(__linux__)  // elsewhere these are ignored by default, or do not exist
#if defined(SIGSTKFLT)
    SIGSTKFLT,
#endif
    SIGIO,     SIGPWR,
#endif
};

// A stack of its own for the handler, so that it runs also after the stack
// has overflowed.
alignas(16) char handler_stack[1 << 16];

// The attribute reset, as far as the terminal takes it at once: through
// the description of its own that never blocks, else only when standard
// output is ready for it (a full or stopped terminal takes nothing).
void write_reset() {
    static const char reset[] = "\x1b[0m";
    int fd = reset_fd;
    if (fd < 0) {
        struct pollfd ready = {STDOUT_FILENO, POLLOUT, 0};
        if (::poll(&ready, 1, 0) != 1 || (ready.revents & POLLOUT) == 0) return;
        fd = STDOUT_FILENO;
    }
    ssize_t ignored = ::write(fd, reset, sizeof reset - 1);
    (void)ignored;
}

// Raw mode, the flag first (see raw_active).
void set_raw() {
    raw_active = 1;
    if (::tcsetattr(tty, TCSANOW, &raw_mode) != 0) raw_active = 0;
}

// Async-signal-safe: only poll(2), write(2) and tcsetattr(3), none of which
// waits (TCSANOW does not wait for the output to drain).
void restore_now() {
    if (attributes_sent) write_reset();
    if (raw_active && have_saved) {
        ::tcsetattr(tty, TCSANOW, &saved_mode);
        raw_active = 0;
    }
}

// Raw mode again after a stop, only while the process is in the
// foreground: a background process leaves the terminal alone.
void reenter_raw_if_foreground() {
    if (raw_wanted && !raw_active && have_saved && ::tcgetpgrp(tty) == ::getpgrp()) set_raw();
}

// A description of standard output's terminal that the handler writes the
// reset to without ever waiting (the flag is its own, not the shell's).
void open_reset_fd() {
    char name[PATH_MAX];
    if (reset_fd >= 0 || ::ttyname_r(STDOUT_FILENO, name, sizeof name) != 0) return;
    reset_fd = ::open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

void set_handler(int sig, void (*handler)(int), int flags) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    ::sigaction(sig, &action, nullptr);
}

void on_ending_signal(int sig) {
    restore_now();
    temporary_file_remove_now();
    // Back to the default action (which SA_RESETHAND does not promise for
    // every signal) and, as the signal is not blocked, raised again: the
    // process ends as that signal would have ended it.
    set_handler(sig, SIG_DFL, 0);
    ::raise(sig);
}

void on_continue(int) {
    int saved_errno = errno;
    reenter_raw_if_foreground();
    continued = 1;
    errno = saved_errno;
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

// Neither ignored nor taken by a runtime (a sanitizer's fault handlers).
bool at_default(int sig) {
    struct sigaction current = {};
    ::sigaction(sig, nullptr, &current);
    return (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_DFL;
}

void take_ending_signal(int sig) {
    if (at_default(sig)) set_handler(sig, on_ending_signal, SA_RESETHAND | SA_NODEFER | SA_ONSTACK);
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
    open_reset_fd();
    if (at_default(SIGSEGV)) {
        stack_t stack = {};
        stack.ss_sp = handler_stack;
        stack.ss_size = sizeof handler_stack;
        ::sigaltstack(&stack, nullptr);
    }
    // A signal that was ignored or handled when the process started stays so.
    for (int sig : ending_signals) take_ending_signal(sig);
#if defined(SIGRTMIN) && defined(SIGRTMAX)
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; sig++) take_ending_signal(sig);
#endif
    if (!ignored(SIGTSTP)) set_handler(SIGTSTP, on_stop, SA_RESTART);
    set_handler(SIGCONT, on_continue, SA_RESTART);
}

void terminal_enter_raw() {
    if (!have_saved || raw_active) return;
    raw_wanted = 1;
    set_raw();
}

void terminal_restore() {
    if (raw_active && have_saved) ::tcsetattr(tty, TCSANOW, &saved_mode);
    raw_active = 0;  // after the change (see raw_active)
    raw_wanted = 0;
    attributes_sent = 0;
}

void terminal_note_attributes_sent() { attributes_sent = 1; }

bool terminal_take_continued() {
    if (!continued) return false;
    continued = 0;
    return true;
}
