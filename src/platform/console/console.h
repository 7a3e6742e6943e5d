// Console services: one text console of cells, a cursor and a current
// attribute, drawn on a terminal or written as plain text, and the keyboard;
// in four parts (the setup, the end of the process, drawing, keys), each in
// a source of its own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/keyboard/key_codes.h"
#include "platform/text/shown.h"

// A foreground colour number followed by a background colour number.
struct ColourPair {
    int foreground;
    int background;
};

// The colour numbers: foregrounds 0 to 15, backgrounds 0 to 7.
namespace colours {
enum : int {
    black,
    blue,
    green,
    cyan,
    red,
    magenta,
    brown,
    light_grey,
    dark_grey,
    light_blue,
    light_green,
    light_cyan,
    light_red,
    light_magenta,
    yellow,
    white,
};
}  // namespace colours

// The colours of every fatal message and of "No files found.".
inline constexpr ColourPair failure_colours = {colours::light_red, colours::black};

// --- The setup (console_setup.cpp) ---

// Sets up the console on standard output: size, presenter (terminal or
// plain text), character set, and the terminal restoration on every exit
// path. Called once at process start; output before it is dropped.
void console_init();

// True once console_init (or a test's setup) has put the console together.
bool console_is_set_up();

// Colour as the command line chooses: by the surroundings (a terminal, and
// NO_COLOR unset), always (also into a pipe or a file, NO_COLOR aside), or
// never.
enum class ColourChoice { automatic, always, never };
void console_choose_colour(ColourChoice choice);

// The narrowest and the widest output a listing is laid out for.
inline constexpr int least_output_width = 40;
inline constexpr int most_output_width = 1000;
// The width a text gives (COLUMNS, --width=N): a whole number from 40 to
// 1000 in decimal digits and nothing else; 0 for any other text.
int parse_output_width(const char* text);
// The width W the listing is laid out for: what console_choose_width set;
// else on a terminal its columns at the start of the run (80 when it
// reports none, 40 for fewer, 1000 at most); else COLUMNS when it gives
// a width, else 80. A later resize of the terminal changes nothing.
int output_width();
// W for this run (--width), on a terminal and elsewhere alike. Output that
// is not a terminal becomes that wide (80 at least), its rows never
// wrapping before; a terminal keeps its own columns. Before anything is
// drawn.
void console_choose_width(int columns);

// Height of the screen in rows.
int query_screen();
// Width of the screen in columns.
int query_screen_width();
// True when keys can be read (a controlling terminal, or standard input on
// a terminal, and standard output on a terminal): the listing pauses and
// the configuration program runs only then.
bool console_is_interactive();

// --- The end of the process (console_end.cpp) ---

// Flushes the output buffer and leaves the terminal as it was found.
void console_finish();

// Ends the process with the status after console_finish.
[[noreturn]] void end_process(int status);

// Ends the process with status 1 after a message that ends the run, in the
// failure colours, on standard error, after everything the console wrote
// so far. On a terminal the text goes out as given; elsewhere as a line of
// its own, without the line breaks in front of it. Either way its line is
// ended, so the shell's prompt starts a row of its own.
[[noreturn]] void end_with_failure(const char* text);

// A message of a failure that does not end the run (the run goes on, to
// end with status 1): in the failure colours, on standard error, after
// everything the console wrote so far, on a line of its own, its line
// ended. The text is shown as a text of the file system is (show_text:
// '?' for a control), so a path in it cannot act on the terminal. Standard
// output goes on after it; a failed write of the message is not one of
// standard output.
void report_failure(const char* text);

// --- Drawing (console_drawing.cpp) ---

// From now on, until called with 0, nothing is drawn from column
// `columns` of a row on (taken as at most the screen's width, so the last
// column stays empty): a text that does not fit is cut there, never
// wrapped, and the cursor moves on over what is left out, also to a
// column beyond the screen's edge. 0 draws as before, the cursor brought
// back to the last column at most.
void clip_output(int columns);

void set_text_colour(int c);
void set_text_background(int c);
void set_colours(ColourPair pair);
void set_colours(int foreground, int background);

void move_cursor(int column, int row);
int cursor_column();
int cursor_row();
// The character drawn in the cell at column, row (1-based, on the screen).
int screen_char(int column, int row);

void write_text(const char* text);
void write_char(int c);
void write_formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A text of the file system (a name, a path: bytes, UTF-8 as a rule) at
// the cursor as this console shows it (show_text in its character set),
// in the field given: whole, or as much of it as the field shows, cut as it
// asks (platform/text/shown.h fit_in_field). Returns the columns written.
size_t write_file_text(const char* bytes, size_t length, const TextField& field = {});
// The columns a text of the file system takes as write_file_text shows
// it; a text of printable ASCII takes its length, and is not converted.
size_t file_text_columns(const char* bytes, size_t length);

void clear_window();

// "\n\r" after a row of text, but nothing when the row's last character
// filled the last column: the cursor has moved to the next row already, and
// another line end would leave an empty row behind.
void write_line_end();

// How often the output has moved the cursor down a row so far (line feeds,
// and wraps after the last column; scrolls included): the screen rows that
// the output has taken.
long rows_advanced();

// --- Keys (console_input.cpp) ---

// Waits for one keystroke; 0 for an extended key, whose scan code the next
// call gives at once.
int get_char();

// One keystroke as a Key: get_char's code, or for an extended key
// extended_key_base plus the scan code that follows its 0 (KEY_UP and the
// like).
Key read_key();

// A function that get_char runs after the process was stopped and
// continued, before it waits again, so a full screen can redraw itself.
void console_on_continue(void (*redraw)());

// A line typed at the cursor, echoed in the current colours, up to Enter:
// at most capacity - 1 characters are taken (the rest are neither stored
// nor echoed); Backspace and cursor left remove the last one (echoing 8,
// blank, 8), other extended keys are ignored, any other key (Esc among
// them) is a character.
std::string read_line(size_t capacity);
