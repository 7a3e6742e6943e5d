// The console model behind the console services: cells, cursor, attribute
// and the output rules, independent of where the output goes.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/text/shown.h"

// One cell in four bytes: its character (as platform/text/charset.h codes
// cell characters), its attribute, and its columns: 1, or 2 for a wide
// character, whose right half is the next cell, a blank of width 0.
// Combining marks go to the presenter with their character and are not
// kept here: nothing reads them back.
struct Cell {
    uint32_t ch : 22;
    uint32_t attr : 8;
    uint32_t width : 2;
};

inline Cell code_cell(unsigned char code, unsigned char attr) { return Cell{code, attr, 1}; }
inline ShownChar code_char(unsigned char code) { return ShownChar{code, {0, 0}, 1}; }

// What the model tells a presenter, in the order it happens. Every event
// leaves the model's cursor where the arguments say.
struct Presenter {
    virtual ~Presenter() = default;
    // A character drawn at (column, row) over its columns.
    virtual void draw(int column, int row, const ShownChar& shown, unsigned char attr) = 0;
    // count code page 437 codes drawn from (column, row) on, the last of
    // them before the last column: the same as a draw of each in turn.
    virtual void draw_run(int column, int row, const unsigned char* chars, size_t count, unsigned char attr) {
        for (size_t k = 0; k < count; k++) draw(column + static_cast<int>(k), row, code_char(chars[k]), attr);
    }
    // count characters drawn from (column, row) on, each over its columns,
    // the last of them before the last column: the same as a draw of each.
    virtual void draw_chars(int column, int row, const ShownChar* chars, size_t count, unsigned char attr) {
        for (size_t k = 0; k < count; k++) {
            draw(column, row, chars[k], attr);
            column += chars[k].width;
        }
    }
    // The cursor now at (column, row); attr is the current attribute, whose
    // background a scroll gives the new row.
    virtual void line_feed(int column, int row, unsigned char attr) = 0;
    virtual void carriage_return(int row) = 0;
    // After a character in the last column; the cursor now at (1, row).
    virtual void wrap(int row, unsigned char attr) = 0;
    virtual void move(int column, int row) = 0;
    virtual void clear(unsigned char attr) = 0;
    virtual void beep() = 0;
    // Writes what is held, the terminal's cursor left at the model's cursor
    // column (0: there is no model yet).
    virtual void flush(int column) = 0;
    // Writes what is still held back (the plain presenter's current row);
    // called once at the end of the process.
    virtual void finish(int column) = 0;
    // The terminal's state is no longer known (the process was stopped and
    // continued): resend what the next output needs.
    virtual void forget_state() {}
    // Colours sent from now on, or none.
    virtual void set_colour(bool on) = 0;
    // The model's rows are width columns from now on (nothing held yet).
    virtual void resize(int) {}
};

// The model's size for the size a terminal reports: at most 1024 by 1024,
// so its cells take 4 MiB at most whatever the terminal claims. Nothing the
// program draws needs more: a listing is at most 1000 columns wide, the
// configuration screens 80, and paging needs only the number of rows.
inline constexpr int console_max_columns = 1024;
inline constexpr int console_max_rows = 1024;
inline int console_columns(int width) { return std::clamp(width, 1, console_max_columns); }
inline int console_rows(int height) { return std::clamp(height, 1, console_max_rows); }

struct ConsoleModel {
    int width = 80;
    int height = 25;
    int column = 1;
    int row = 1;
    unsigned char attr = 7;
    std::vector<Cell> cells;  // rows in a ring: row r is at (top + r - 1) % height
    int top = 0;
    long rows_advanced = 0;  // moves down a row so far, scrolls included
    // 0, or the column from which nothing is drawn (console_model_clip);
    // the cursor's column may then lie beyond the screen's edge.
    int clip = 0;
    Presenter* presenter = nullptr;
};

extern ConsoleModel console;

// Resets the model to width x height (bounded as above), cursor at 1,1,
// attribute 7, blank cells; the presenter receives every later change
// (none when null).
void console_model_reset(int width, int height, Presenter* presenter);

// The cell at 1-based column and row, for tests and presenters.
const Cell& console_cell(int column, int row);

// The output rules for each byte of text[0..length), a run of characters
// drawn within a row at once.
void console_model_write(const char* text, size_t length);

// The output rules for one byte, as one event to the presenter.
void console_model_put(unsigned char c);

// Draws the characters at the cursor, each over its columns, the cursor
// moving on as for any character drawn. A wide character never straddles
// the last column: a blank fills that column and the character starts the
// next row (on a screen one column wide it shows as '?'). Whatever is
// drawn over a part of a wide character blanks all of it, as terminals do.
void console_model_draw(const ShownChar* chars, size_t count);

// Moves the cursor; a position off the screen is ignored (but for a column
// beyond the right edge while clipping).
void console_model_move(int column, int row);

// From now on nothing is drawn from column `columns` of a row on (taken as
// at most the screen's width, so the last column stays empty): what would
// reach it is left out, the cursor moving on over it as if it were drawn,
// so nothing wraps. A move to a column beyond the screen's edge is kept.
// 0 draws as before, the cursor brought back to the last column at most.
void console_model_clip(int columns);

// All cells blank in the current attribute, cursor home.
void console_model_clear();
