// Console services (placeholder until the terminal presenter lands).
#include "platform/console.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

// Sends all text straight to stdout and keeps no screen state: colours and cursor moves are
// dropped, and the position is always column 1, row 1. Input never waits, since get_char answers
// 13 at once.
void console_init() {}
void console_finish() { std::fflush(stdout); }
void end_process(int status) {
    // Flushes before std::exit, which then runs the exit handlers.
    console_finish();
    std::exit(status);
}
void set_text_colour(int) {}
void set_text_background(int) {}
void set_colours(ColourPair pair) { set_colours(pair.foreground, pair.background); }
void set_colours(int foreground, int background) {
    set_text_colour(foreground);
    set_text_background(background);
}
void move_cursor(int, int) {}
int cursor_column() { return 1; }
int cursor_row() { return 1; }
void write_text(const char* text) { std::fputs(text, stdout); }
void write_char(int c) { std::putchar(c & 0xFF); }
void write_formatted(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
}
void clear_window() {}
int get_char() { return 13; }
// Gives an empty line: count 0 in buffer[1], the terminator in buffer[2]. The caller's buffer
// needs at least three bytes.
char* read_line(char* buffer) {
    buffer[1] = 0;
    buffer[2] = 0;
    return buffer + 2;
}
int query_screen() { return 25; }
void write_standard_output(const char* text) { std::fputs(text, stdout); }
bool console_is_interactive() { return false; }
