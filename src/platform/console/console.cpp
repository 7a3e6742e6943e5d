// Console services: the operations the listing and the configuration
// screens call, over the console model, a presenter and the keyboard; and
// the process-wide setup and teardown of the terminal.
#include "platform/console/console.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/console/console_model.h"
#include "platform/console/output.h"
#include "platform/console/presenters.h"
#include "platform/console/terminal.h"
#include "platform/console/test_seam.h"
#include "platform/keyboard/key_codes.h"
#include "platform/keyboard/keyboard.h"
#include "platform/text/charset.h"

namespace {

Output output;
Glyphs glyphs;  // of the character set in use
std::unique_ptr<Presenter> presenter;
// The messages that end a run: standard error, and the presenter that
// draws them there when it is not standard output's (made at the setup,
// as the end when memory runs out may not allocate).
std::unique_ptr<Presenter> error_presenter;
ConsoleSetup::Errors errors = ConsoleSetup::Errors::same;
int error_fd = -1;
PresenterKind kind = PresenterKind::plain;
bool colour_by_default = true;  // on a terminal, without a choice made
bool interactive = false;
int output_columns = 80;  // W
bool initialised = false;
bool finished = false;
void (*redraw_after_continue)() = nullptr;  // the presenter's last output has been written
void (*end_process_hook)(int status) = nullptr;

// The model's cursor column for the presenter (at most the last one), 0
// before the model is set up.
int model_column() { return console.cells.empty() ? 0 : std::min(console.column, console.width); }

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
    if (error_presenter) {
        presenter->finish(model_column());
        presenter = std::move(error_presenter);
        console.presenter = presenter.get();
    } else {
        output.flush();
    }
    if (output.fd >= 0 && error_fd >= 0) output.fd = error_fd;
    return errors == ConsoleSetup::Errors::plain;
}

// A write to standard output failed: as every filter, say so on standard
// error and end with status 1. A closed pipe is no error to report (it
// ends the process by SIGPIPE unless that signal is ignored).
void output_failed(int error) {
    if (error != EPIPE) {
        char message[256];
        int n = std::snprintf(message, sizeof message, "qlst: write error: %s\n", std::strerror(error));
        if (n > 0) write_all(STDERR_FILENO, message, std::min(static_cast<size_t>(n), sizeof message - 1));
    }
    end_process(1);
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

void console_setup(const ConsoleSetup& setup) {
    finished = false;
    output.data.clear();
    output.fd = setup.output_fd;
    output.failed = false;
    output.on_error = output_failed;
    output.reserve();
    build_glyphs(setup.charset, &glyphs);
    presenter.reset();
    if (setup.kind == PresenterKind::terminal) {
        presenter = std::make_unique<TerminalPresenter>(&output, &glyphs, setup.colour);
    } else {
        presenter = std::make_unique<PlainPresenter>(&output, &glyphs, console_columns(setup.width));
    }
    console_model_reset(setup.width, setup.height, presenter.get());
    keyboard_setup(setup.tty_fd);
    interactive = setup.kind == PresenterKind::terminal && setup.tty_fd >= 0;
    kind = setup.kind;
    output_columns = setup.output_width;
    colour_by_default = setup.colour;
    errors = setup.errors;
    error_fd = setup.error_fd;
    error_presenter.reset();
    if (errors == ConsoleSetup::Errors::terminal) {
        error_presenter = std::make_unique<TerminalPresenter>(&output, &glyphs, setup.colour);
    } else if (errors == ConsoleSetup::Errors::plain) {
        error_presenter = std::make_unique<PlainPresenter>(&output, &glyphs, console_columns(setup.width));
    }
}

std::string& console_output_bytes() { return output.data; }

void console_init() {
    if (initialised) return;
    initialised = true;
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

void console_finish() {
    if (!finished) {
        finished = true;
        if (presenter) presenter->finish(model_column());
        output.flush();
    }
    terminal_restore();
}

bool console_is_set_up() { return presenter != nullptr && !console.cells.empty(); }

void set_end_process_hook(void (*hook)(int status)) { end_process_hook = hook; }

void end_process(int status) {
    console_finish();
    if (end_process_hook) end_process_hook(status);
    exit_now(status);
}

void end_with_failure(const char* text) {
    if (!console_is_set_up()) {
        write_plain_message(text);
        end_process(1);
    }
    console_model_clip(0);  // a message is never cut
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
    std::vector<ShownChar> chars(length);
    size_t count = show_text(text, length, glyphs.charset, chars.data());
    // What the console wrote so far goes first; then, for the message
    // alone, the output goes to standard error, and a failed write of it
    // does not end the run.
    presenter->flush(model_column());
    output.flush();
    int output_fd = output.fd;
    void (*on_error)(int) = output.on_error;
    bool failed = output.failed;
    if (output.fd >= 0 && error_fd >= 0) output.fd = error_fd;
    output.on_error = nullptr;
    output.failed = false;
    if (errors == ConsoleSetup::Errors::same) {
        // Standard output's own terminal: drawn as the rest of the screen.
        set_colours(failure_colours);
        console_model_draw(chars.data(), count);
        write_line_end();
        presenter->flush(model_column());
    } else if (errors == ConsoleSetup::Errors::terminal) {
        // A terminal of its own, which the console's model never sees.
        auto attr = static_cast<unsigned char>(failure_colours.foreground | failure_colours.background << 4);
        error_presenter->draw_chars(1, 1, chars.data(), count, attr);
        error_presenter->line_feed(1, 1, attr);
        error_presenter->finish(0);
    } else {
        // A line of plain text, as long as it is.
        char* out = output.room(max_cell_bytes * count + 1);
        for (size_t k = 0; k < count; k++) out = encode_cell(glyphs, chars[k].ch, chars[k].marks, out);
        *out++ = '\n';
        output.keep_to(out);
    }
    output.flush();
    output.fd = output_fd;
    output.on_error = on_error;
    output.failed = failed;
}

void console_choose_colour(ColourChoice choice) {
    bool on_terminal = choice == ColourChoice::always || (choice == ColourChoice::automatic && colour_by_default);
    if (presenter)
        presenter->set_colour(kind == PresenterKind::terminal ? on_terminal : choice == ColourChoice::always);
    if (errors == ConsoleSetup::Errors::terminal && error_presenter) error_presenter->set_colour(on_terminal);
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

int output_width() { return output_columns; }

void console_choose_width(int columns) {
    output_columns = columns;
    if (kind != PresenterKind::plain) return;
    int width = plain_width(columns);
    presenter->resize(width);
    if (error_presenter) error_presenter->resize(width);
    console_model_reset(width, console.height, presenter.get());
}

void clip_output(int columns) { console_model_clip(columns); }

void set_text_colour(int c) { console.attr = static_cast<unsigned char>((console.attr & 0x70) | (c & 0x8F)); }

void set_text_background(int c) { console.attr = static_cast<unsigned char>((console.attr & 0x8F) | ((c & 7) << 4)); }

void set_colours(ColourPair pair) { set_colours(pair.foreground, pair.background); }

void set_colours(int foreground, int background) {
    set_text_colour(foreground);
    set_text_background(background);
}

void move_cursor(int column, int row) { console_model_move(column, row); }
int cursor_column() { return console.column; }
int cursor_row() { return console.row; }
int screen_char(int column, int row) { return column <= console.width ? console_cell(column, row).ch : ' '; }

void write_text(const char* text) { console_model_write(text, std::strlen(text)); }

void write_char(int c) { console_model_put(static_cast<unsigned char>(c & 0xFF)); }

void write_formatted(const char* format, ...) {
    char small[512];
    va_list args;
    va_start(args, format);
    // The analyzer of clang 14 does not see va_start through std::vsnprintf.
    int n = std::vsnprintf(small, sizeof small, format, args);  // NOLINT(clang-analyzer-valist.Uninitialized)
    va_end(args);
    if (n < 0) return;
    if (static_cast<size_t>(n) < sizeof small) {
        console_model_write(small, static_cast<size_t>(n));
        return;
    }
    // Longer than the small buffer: format again into one of its size.
    std::string text(static_cast<size_t>(n) + 1, '\0');
    va_start(args, format);
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    console_model_write(text.data(), static_cast<size_t>(n));
}

size_t write_file_text(const char* bytes, size_t length, const TextField& field) {
    // What is kept from its start needs no more of the text decoded than
    // its columns: no character takes more columns than it has bytes.
    size_t decoded = field.cut == TextCut::keep_end ? SIZE_MAX : field.columns;
    size_t room = std::min(length, decoded == SIZE_MAX ? length : decoded) + 2;
    // A name (at most 255 bytes) needs no allocation.
    ShownChar name_chars[258];
    std::vector<ShownChar> longer(room > std::size(name_chars) ? room : 0);
    ShownChar* chars = longer.empty() ? name_chars : longer.data();
    size_t count = show_text(bytes, length, glyphs.charset, chars, decoded);
    size_t first, used;
    size_t end = fit_in_field(chars, count, field, &first, &used);
    console_model_draw(chars + first, end - first);
    return used;
}

size_t file_text_columns(const char* bytes, size_t length) {
    size_t plain = 0;
    while (plain < length && static_cast<unsigned char>(bytes[plain] - 0x20) < 0x5F) plain++;
    if (plain == length) return length;
    // A name (at most 255 bytes) needs no allocation.
    ShownChar name_chars[256];
    std::vector<ShownChar> longer(length > std::size(name_chars) ? length : 0);
    ShownChar* chars = longer.empty() ? name_chars : longer.data();
    size_t count = show_text(bytes, length, glyphs.charset, chars, SIZE_MAX);
    size_t columns = 0;
    for (size_t k = 0; k < count; k++) columns += chars[k].width;
    return columns;
}

void clear_window() { console_model_clear(); }

void write_line_end() {
    if (console.column != 1) write_text("\n\r");
}

// Waits for a key in raw mode. After a stop and a continue, raw mode comes
// back and the screen on show is drawn again before the wait goes on; when
// the terminal is gone the process ends.
int get_char() {
    for (;;) {
        if (terminal_take_continued()) {
            terminal_enter_raw();
            if (presenter) presenter->forget_state();
            if (redraw_after_continue) redraw_after_continue();
        }
        if (presenter) presenter->flush(model_column());
        terminal_enter_raw();
        int code;
        switch (keyboard_read(&code)) {
        case KeyRead::key: return code;
        case KeyRead::interrupted: break;
        case KeyRead::hang_up: end_process(1);
        }
    }
}

void console_on_continue(void (*redraw)()) { redraw_after_continue = redraw; }

char* read_line(char* buffer) {
    int capacity = static_cast<unsigned char>(buffer[0]);
    int count = 0;
    for (;;) {
        int c = get_char();
        if (c == KEY_ENTER) break;
        if (c == 0) {
            int scan = get_char();
            if (scan != SCAN_LEFT) continue;  // other extended keys are ignored
            c = KEY_BACKSPACE;
        }
        if (c == KEY_BACKSPACE) {
            if (count > 0) {
                count--;
                write_text("\b \b");
            }
            continue;
        }
        if (count < capacity - 1) {
            buffer[2 + count] = static_cast<char>(c);
            count++;
            write_char(c);
        }
    }
    buffer[1] = static_cast<char>(count);
    buffer[2 + count] = 0;
    return buffer + 2;
}

int query_screen() { return console.height; }
int query_screen_width() { return console.width; }
long rows_advanced() { return console.rows_advanced; }

bool console_is_interactive() { return interactive; }
