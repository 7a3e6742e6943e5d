// The configuration screens' toolkit: the framed title, the colour steps,
// the entry field kept across a redraw, and the loop shared by the main
// menu, the colour screen and the extension screen.
#include "config/screen.h"

#include <string>

#include "config/settings.h"

namespace {

struct Field {
    bool active;
    int column;
    int row;
};
Field field = {false, 0, 0};

const ListScreen* active_screen = nullptr;

void blank_field() {
    set_colours(highlight_colours);
    move_cursor(field.column, field.row);
    write_text("   ");
    move_cursor(field.column, field.row);
}

// The screen on show drawn again after the process was stopped and
// continued, and the field being typed in with what was typed so far: the
// field's cells from its start to the cursor, where read_line goes on.
void redraw_active_screen() {
    if (!active_screen) return;
    if (!field.active) {
        active_screen->draw();
        return;
    }
    std::string typed;
    if (cursor_row() == field.row) {
        for (int c = field.column; c < cursor_column(); c++) typed += static_cast<char>(screen_char(c, field.row));
    }
    active_screen->draw();
    blank_field();
    write_text(typed.c_str());
}

void move_highlight(const ListScreen& screen, int to) {
    screen.paint(*screen.current, 0);
    *screen.current = to;
    screen.paint(to, 1);
}

}  // namespace

void write_framed(const char* lead, int colour, const char* title) {
    set_text_colour(frame_colour);
    write_text(lead);
    write_text("\xFA \xFA\xFA\xC4\xC4[ ");
    set_text_colour(colour);
    write_text(title);
    set_text_colour(frame_colour);
    write_text(" ]\xC4\xC4\xFA\xFA \xFA");
}

void write_screen_title(const char* lead, const char* name) {
    std::string title = std::string("Qubelist v") + version_text + " " + name;
    write_framed(lead, title_colour, title.c_str());
    write_text("\n\r");
}

void apply_colour_step(ColourPair* pair, ColourStep step) {
    // Unsigned arithmetic: the stored number has no limit, and INT_MAX + 1
    // wraps instead of overflowing.
    auto step_by = [](int& v, int delta) {
        v = static_cast<int>(static_cast<unsigned>(v) + static_cast<unsigned>(delta));
    };
    switch (step) {
    case ColourStep::fg_up: step_by(pair->foreground, 1); break;
    case ColourStep::fg_down: step_by(pair->foreground, -1); break;
    case ColourStep::bg_up: step_by(pair->background, 1); break;
    case ColourStep::bg_down: step_by(pair->background, -1); break;
    }
}

bool colour_step_of_key(Key key, ColourStep* step) {
    switch (key) {
    case KEY_RIGHT: *step = ColourStep::fg_up; return true;
    case KEY_LEFT: *step = ColourStep::fg_down; return true;
    case KEY_PGUP: *step = ColourStep::bg_up; return true;
    case KEY_PGDN: *step = ColourStep::bg_down; return true;
    default: return false;
    }
}

std::string read_field(size_t capacity, int column, int row) {
    field = {true, column, row};
    blank_field();
    std::string text = read_line(capacity);
    field.active = false;
    return text;
}

void run_list_screen(const ListScreen& screen) {
    const ListScreen* outer = active_screen;
    active_screen = &screen;
    console_on_continue(redraw_active_screen);
    screen.draw();
    int last = screen.item_count - 1;
    bool leave = false;
    while (!leave) {
        Key key = read_key();
        int item = *screen.current;
        switch (key) {
        case KEY_ENTER:
        case KEY_SPACE: leave = screen.choose(item); break;
        case KEY_ESC:
        case 'Q':
        case 'q':
            if (screen.escape) screen.escape();
            leave = true;
            break;
        case KEY_UP: move_highlight(screen, item == 0 ? last : item - 1); break;
        case KEY_DOWN: move_highlight(screen, item == last ? 0 : item + 1); break;
        default:
            if (screen.other_key) screen.other_key(item, key);
            break;
        }
    }
    set_text_background(colours::black);
    clear_window();
    active_screen = outer;
}
