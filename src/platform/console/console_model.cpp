// The console model: the cells in a ring of rows, the cursor, the current
// attribute and the output rules for each character.
#include "platform/console/console_model.h"

#include <algorithm>
#include <climits>
#include <cstring>

ConsoleModel console;

namespace {

Cell* row_cells(int row) {
    int index = (console.top + row - 1) % console.height;
    return console.cells.data() + static_cast<size_t>(index) * static_cast<size_t>(console.width);
}

// The screen moves up one row; the new bottom row is blank in the current
// attribute. Only the ring's start moves, so a scroll costs one row.
void scroll_up() {
    console.top = (console.top + 1) % console.height;
    Cell* bottom = row_cells(console.height);
    // One blank, then copies of what is filled: a row in a few copies.
    bottom[0] = code_cell(' ', console.attr);
    size_t width = static_cast<size_t>(console.width);
    for (size_t filled = 1; filled < width;) {
        size_t n = std::min(filled, width - filled);
        std::memcpy(bottom + filled, bottom, n * sizeof(Cell));
        filled += n;
    }
}

void next_row() {
    console.rows_advanced++;
    if (console.row < console.height) {
        console.row++;
    } else {
        scroll_up();
    }
}

// A blank drawn over the cell at column of the cursor's row.
void blank_at(Cell* cells, int column) {
    cells[column - 1] = code_cell(' ', console.attr);
    if (console.presenter) console.presenter->draw(column, console.row, code_char(' '), console.attr);
}

// Before the cursor's row is drawn over from column first to last: a wide
// character that this covers only in part is blanked whole. Its half
// outside is blanked here, before first, or returned (0: none), after last
// to be blanked once the new characters are drawn.
int split_wide_characters(Cell* cells, int first, int last) {
    if (cells[first - 1].width == 0 && first > 1) blank_at(cells, first - 1);
    return cells[last - 1].width == 2 && last < console.width ? last + 1 : 0;
}

// The cursor after a character that ended in column last: on to the next
// column, or to the next row after the last column.
void advance_after(int last) {
    if (last < console.width) {
        console.column = last + 1;
        return;
    }
    console.column = 1;
    next_row();
    if (console.presenter) console.presenter->wrap(console.row, console.attr);
}

void draw_char(const ShownChar& shown) {
    Cell* cells = row_cells(console.row);
    int first = console.column;
    int last = first + shown.width - 1;
    unsigned char attr = console.attr;
    int orphan = split_wide_characters(cells, first, last);
    cells[first - 1] = Cell{shown.ch, attr, shown.width};
    if (shown.width == 2) cells[first] = Cell{' ', attr, 0};
    if (console.presenter) console.presenter->draw(first, console.row, shown, attr);
    if (orphan != 0) blank_at(cells, orphan);
    advance_after(last);
}

void draw(unsigned char c) { draw_char(code_char(c)); }

void put(unsigned char c) {
    switch (c) {
    case 7:
        if (console.presenter) console.presenter->beep();
        return;
    case 8:
        if (console.column > 1) {
            console.column--;
            if (console.presenter) console.presenter->move(std::min(console.column, console.width), console.row);
        }
        return;
    case 10:
        next_row();
        if (console.presenter) console.presenter->line_feed(console.column, console.row, console.attr);
        return;
    case 13:
        console.column = 1;
        if (console.presenter) console.presenter->carriage_return(console.row);
        return;
    default: draw(c);
    }
}

bool drawn_plainly(unsigned char c) { return c != 7 && c != 8 && c != 10 && c != 13; }

// The plainly drawn characters from chars on, at most room of them, so
// that all stay before the last column: their cells, one event and the
// cursor, with no wrap to consider. Returns how many there were.
size_t draw_run(const unsigned char* chars, size_t room) {
    size_t count = 0;
    while (count < room && drawn_plainly(chars[count])) count++;
    if (count == 0) return 0;
    Cell* row = row_cells(console.row);
    int first = console.column;
    int orphan = split_wide_characters(row, first, first + static_cast<int>(count) - 1);
    Cell* cells = row + (first - 1);
    unsigned char attr = console.attr;
    for (size_t k = 0; k < count; k++) cells[k] = code_cell(chars[k], attr);
    if (console.presenter) console.presenter->draw_run(first, console.row, chars, count, attr);
    if (orphan != 0) blank_at(row, orphan);
    console.column += static_cast<int>(count);
    return count;
}

// The column before which a run may draw without wrapping: the last
// one, or the clip column.
int run_limit() { return console.clip != 0 ? console.clip : console.width; }

// The characters from chars on, at most count, that end before the last
// column (or the clip column): their cells, one event and the cursor, as
// draw_run. Returns how many there were.
size_t draw_char_run(const ShownChar* chars, size_t count) {
    int room = run_limit() - console.column;
    size_t n = 0;
    int used = 0;
    while (n < count && used + chars[n].width <= room) used += chars[n++].width;
    if (n == 0) return 0;
    Cell* row = row_cells(console.row);
    int first = console.column;
    int orphan = split_wide_characters(row, first, first + used - 1);
    Cell* cell = row + (first - 1);
    unsigned char attr = console.attr;
    for (size_t k = 0; k < n; k++) {
        *cell++ = Cell{chars[k].ch, attr, chars[k].width};
        if (chars[k].width == 2) *cell++ = Cell{' ', attr, 0};
    }
    if (console.presenter) console.presenter->draw_chars(first, console.row, chars, n, attr);
    if (orphan != 0) blank_at(row, orphan);
    console.column += used;
    return n;
}

}  // namespace

void console_model_reset(int width, int height, Presenter* presenter) {
    console.width = console_columns(width);
    console.height = console_rows(height);
    console.column = 1;
    console.row = 1;
    console.attr = 7;
    console.top = 0;
    console.rows_advanced = 0;
    console.clip = 0;
    console.cells.assign(static_cast<size_t>(console.width) * static_cast<size_t>(console.height), code_cell(' ', 7));
    console.presenter = presenter;
}

const Cell& console_cell(int column, int row) { return row_cells(row)[column - 1]; }

// Runs of plainly drawn characters that end before the last column go
// at once; the last column and the control codes take the rules one by
// one. While clipping, what reaches the clip column is left out.
void console_model_write(const char* text, size_t length) {
    if (console.cells.empty()) return;  // before the console is set up
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t k = 0;
    while (k < length) {
        if (console.clip != 0 && console.column >= console.clip && drawn_plainly(bytes[k])) {
            console.column++;
            k++;
            continue;
        }
        int before_limit = std::max(run_limit() - console.column, 0);
        size_t room = std::min(length - k, static_cast<size_t>(before_limit));
        size_t run = draw_run(bytes + k, room);
        if (run > 0) {
            k += run;
        } else {
            put(bytes[k++]);
        }
    }
}

void console_model_put(unsigned char c) {
    if (console.cells.empty()) return;
    put(c);
}

// Runs that end before the last column go at once; the last column and
// what reaches it take the rules one by one.
void console_model_draw(const ShownChar* chars, size_t count) {
    if (console.cells.empty()) return;
    for (size_t k = 0; k < count;) {
        size_t run = draw_char_run(chars + k, count - k);
        if (run > 0) {
            k += run;
            continue;
        }
        const ShownChar& shown = chars[k++];
        if (console.clip != 0) {
            console.column += shown.width;  // it would reach the clip column
            continue;
        }
        if (shown.width == 2 && console.width < 2) {
            draw('?');
            continue;
        }
        if (shown.width == 2 && console.column == console.width) draw(' ');
        draw_char(shown);
    }
}

void console_model_move(int column, int row) {
    if (console.cells.empty()) return;
    int last = console.clip != 0 ? INT_MAX : console.width;
    if (column < 1 || column > last || row < 1 || row > console.height) return;
    console.column = column;
    console.row = row;
    if (console.presenter) console.presenter->move(std::min(column, console.width), row);
}

void console_model_clip(int columns) {
    console.clip = std::clamp(columns, 0, console.width);
    if (console.clip == 0) console.column = std::min(console.column, console.width);
}

void console_model_clear() {
    if (console.cells.empty()) return;
    std::fill(console.cells.begin(), console.cells.end(), code_cell(' ', console.attr));
    console.top = 0;
    console.column = 1;
    console.row = 1;
    if (console.presenter) console.presenter->clear(console.attr);
}
