// The console model: the cells in a ring of rows, the cursor, the current
// attribute and the output rules for each character.
#include "platform/console/console_model.h"

#include <algorithm>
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
    bottom[0] = Cell{' ', console.attr};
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

void draw(unsigned char c) {
    row_cells(console.row)[console.column - 1] = Cell{c, console.attr};
    if (console.presenter) console.presenter->draw(console.column, console.row, c, console.attr);
    if (console.column < console.width) {
        console.column++;
        return;
    }
    console.column = 1;
    next_row();
    if (console.presenter) console.presenter->wrap(console.row, console.attr);
}

void put(unsigned char c) {
    switch (c) {
    case 7:
        if (console.presenter) console.presenter->beep();
        return;
    case 8:
        if (console.column > 1) {
            console.column--;
            if (console.presenter) console.presenter->move(console.column, console.row);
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
    Cell* cells = row_cells(console.row) + (console.column - 1);
    unsigned char attr = console.attr;
    size_t count = 0;
    for (; count < room && drawn_plainly(chars[count]); count++) cells[count] = Cell{chars[count], attr};
    if (count == 0) return 0;
    if (console.presenter) console.presenter->draw_run(console.column, console.row, chars, count, attr);
    console.column += static_cast<int>(count);
    return count;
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
    console.cells.assign(static_cast<size_t>(console.width) * static_cast<size_t>(console.height), Cell{' ', 7});
    console.presenter = presenter;
}

const Cell& console_cell(int column, int row) { return row_cells(row)[column - 1]; }

// Runs of plainly drawn characters that end before the last column go
// at once; the last column and the control codes take the rules one by one.
void console_model_write(const char* text, size_t length) {
    if (console.cells.empty()) return;  // before the console is set up
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t k = 0;
    while (k < length) {
        size_t room = std::min(length - k, static_cast<size_t>(console.width - console.column));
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

void console_model_move(int column, int row) {
    if (console.cells.empty()) return;
    if (column < 1 || column > console.width || row < 1 || row > console.height) return;
    console.column = column;
    console.row = row;
    if (console.presenter) console.presenter->move(column, row);
}

void console_model_clear() {
    if (console.cells.empty()) return;
    std::fill(console.cells.begin(), console.cells.end(), Cell{' ', console.attr});
    console.top = 0;
    console.column = 1;
    console.row = 1;
    if (console.presenter) console.presenter->clear(console.attr);
}
