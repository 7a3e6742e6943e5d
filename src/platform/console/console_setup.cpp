// The console's setup: what the surroundings are (TERM, NO_COLOR, which
// descriptors are terminals, the terminal's size and the width W, the
// terminal keys come from, where standard error goes), the console state
// put together from them or from a test's setup, and the colour and the
// width that the command line chooses later.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/console/console.h"
#include "platform/console/console_state.h"
#include "platform/console/presenters.h"
#include "platform/console/terminal.h"
#include "platform/console/test_seam.h"
#include "platform/keyboard/keyboard.h"

Console console_state;

namespace {

bool env_set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != 0;
}

void screen_size(int* width, int* height) {
    *width = 80;
    *height = 25;
    struct winsize size = {};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        *width = size.ws_col;
        *height = size.ws_row;
    }
}

// The width of plain text for W: no row of the listing wraps before W, nor
// a line of the help screen before 80 columns, as on a pipe before.
int plain_width(int output_width) { return std::max(output_width, 80); }

// W at the start of the run: a terminal's columns, else COLUMNS.
int starting_output_width(bool terminal, int columns) {
    if (terminal) return std::clamp(columns, least_output_width, most_output_width);
    const char* variable = std::getenv("COLUMNS");
    int width = variable ? parse_output_width(variable) : 0;
    return width != 0 ? width : 80;
}

void finish_at_exit() { console_finish(); }

// Where the messages that end a run go: standard error is standard
// output's terminal itself, a terminal of its own, or not a terminal.
ConsoleSetup::Errors error_channel(bool output_on_terminal, bool dumb) {
    if (dumb || !::isatty(STDERR_FILENO)) return ConsoleSetup::Errors::plain;
    struct stat out;
    struct stat err;
    if (output_on_terminal && ::fstat(STDOUT_FILENO, &out) == 0 && ::fstat(STDERR_FILENO, &err) == 0 &&
        out.st_rdev == err.st_rdev)
        return ConsoleSetup::Errors::same;
    return ConsoleSetup::Errors::terminal;
}

// The terminal that keys come from: the controlling one, else standard
// input when it is a terminal (a session without a controlling terminal,
// as under su -); -1 for none.
int open_keyboard() {
    int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && ::isatty(STDIN_FILENO)) fd = STDIN_FILENO;
    return fd;
}

// A standard descriptor that is closed gets /dev/null opened for reading
// in its place: no file opened later takes its number, and a write to it
// still fails.
void hold_standard_descriptors() {
    for (int fd = 0; fd <= 2; fd++) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        int held = ::open("/dev/null", O_RDONLY);
        if (held >= 0 && held != fd) {
            ::dup2(held, fd);
            ::close(held);
        }
    }
}

}  // namespace

void console_setup(const ConsoleSetup& setup) {
    Console& state = console_state;
    state.finished = false;
    state.output.data.clear();
    state.output.fd = setup.output_fd;
    state.output.failed = false;
    state.output.on_error = output_failed;
    state.output.reserve();
    build_glyphs(setup.charset, &state.glyphs);
    state.presenter.reset();
    if (setup.kind == PresenterKind::terminal) {
        state.presenter = std::make_unique<TerminalPresenter>(&state.output, &state.glyphs, setup.colour);
    } else {
        state.presenter = std::make_unique<PlainPresenter>(&state.output, &state.glyphs, console_columns(setup.width));
    }
    console_model_reset(setup.width, setup.height, state.presenter.get());
    keyboard_setup(setup.tty_fd);
    state.interactive = setup.kind == PresenterKind::terminal && setup.tty_fd >= 0;
    state.kind = setup.kind;
    state.output_columns = setup.output_width;
    state.colour_by_default = setup.colour;
    state.errors = setup.errors;
    state.error_fd = setup.error_fd;
    state.error_presenter.reset();
    if (state.errors == ConsoleSetup::Errors::terminal) {
        state.error_presenter = std::make_unique<TerminalPresenter>(&state.output, &state.glyphs, setup.colour);
    } else if (state.errors == ConsoleSetup::Errors::plain) {
        state.error_presenter =
            std::make_unique<PlainPresenter>(&state.output, &state.glyphs, console_columns(setup.width));
    }
}

std::string& console_output_bytes() { return console_state.output.data; }

void console_init() {
    if (console_state.initialised) return;
    console_state.initialised = true;
    hold_standard_descriptors();
    ConsoleSetup setup;
    setup.charset = detect_charset();
    setup.output_fd = STDOUT_FILENO;
    const char* term = std::getenv("TERM");
    bool dumb = term && std::strcmp(term, "dumb") == 0;
    bool on_terminal = ::isatty(STDOUT_FILENO) && !dumb;
    setup.kind = on_terminal ? PresenterKind::terminal : PresenterKind::plain;
    setup.colour = !env_set("NO_COLOR");
    setup.errors = error_channel(on_terminal, dumb);
    setup.error_fd = STDERR_FILENO;
    screen_size(&setup.width, &setup.height);
    setup.output_width = starting_output_width(::isatty(STDOUT_FILENO) != 0, setup.width);
    if (!on_terminal) setup.width = plain_width(setup.output_width);
    if (on_terminal) {
        setup.tty_fd = open_keyboard();
        terminal_setup(setup.tty_fd);
    }
    console_setup(setup);
    std::atexit(finish_at_exit);
}

bool console_is_set_up() { return console_state.presenter != nullptr && !console.cells.empty(); }

void console_choose_colour(ColourChoice choice) {
    const Console& state = console_state;
    bool on_terminal = choice == ColourChoice::always || (choice == ColourChoice::automatic && state.colour_by_default);
    if (state.presenter)
        state.presenter->set_colour(state.kind == PresenterKind::terminal ? on_terminal
                                                                          : choice == ColourChoice::always);
    if (state.errors == ConsoleSetup::Errors::terminal && state.error_presenter)
        state.error_presenter->set_colour(on_terminal);
}

int parse_output_width(const char* text) {
    int value = 0;
    for (const char* p = text; *p; p++) {
        if (*p < '0' || *p > '9') return 0;
        value = value * 10 + (*p - '0');
        if (value > most_output_width) return 0;
    }
    return value >= least_output_width ? value : 0;
}

int output_width() { return console_state.output_columns; }

void console_choose_width(int columns) {
    Console& state = console_state;
    state.output_columns = columns;
    if (state.kind != PresenterKind::plain) return;
    int width = plain_width(columns);
    state.presenter->resize(width);
    if (state.error_presenter) state.error_presenter->resize(width);
    console_model_reset(width, console.height, state.presenter.get());
}

int query_screen() { return console.height; }
int query_screen_width() { return console.width; }

bool console_is_interactive() { return console_state.interactive; }
