// The configuration program: its main menu of thirteen items, the actions
// behind them, the end by save or without, and read_key for all its screens.
#include "config/menu.h"

#include <climits>
#include <string>

#include "config/colour_screen.h"
#include "config/extension_screen.h"
#include "config/settings.h"
#include "platform/console_model.h"
#include "platform/files.h"

namespace {

struct MenuItem {
    int row;
    const char* text;
};

constexpr int item_count = 13;
constexpr int value_column = 46;

const MenuItem menu_items[item_count] = {
    {4, "Autodetect Columns"},
    {5, "Clear Screen Before"},
    {6, "Display Commas in Totals"},
    {7, "Pause for Each Screenful"},
    {8, "Default Number of Columns"},
    {9, "Default Sort Method"},
    {10, "Minimum Number of Files for 3 Columns"},
    {11, "Minimum Number of Files for 4 Columns"},
    {12, "Minimum Number of Files for 6 Columns"},
    {14, "Colour Configuration"},
    {15, "Extension Configuration"},
    {17, "Save changes and quit"},
    {18, "Exit without saving"},
};

enum { stay = 0, leave_unsaved = 1, saved = 2 };

int current_item = 0;

struct Field {
    bool active;
    int column;
    int row;
};
Field field = {false, 0, 0};

void blank_field() {
    set_colours(15, 1);
    move_cursor(field.column, field.row);
    write_text("   ");
    move_cursor(field.column, field.row);
}

void draw_menu_with_item() {
    draw_menu_screen();
    paint_menu_item(current_item, 1);
}

void redraw_menu() { redraw_screen(draw_menu_with_item); }

int* flag_field(int item) {
    int* const flags[4] = {&config.auto_columns, &config.clear_screen, &config.commas, &config.pause};
    return flags[item];
}

int* threshold_field(int item) {
    int* const thresholds[3] = {&config.min_files_3, &config.min_files_4, &config.min_files_6};
    return thresholds[item - 6];
}

void show_value(int item) {
    set_colours(5, 0);
    if (item <= 3) {
        write_text(" : ");
        show_flag(*flag_field(item));
    } else if (item == 4) {
        write_formatted(" : %i     ", config.columns);
    } else if (item == 5) {
        write_text(" : ");
        show_sort_name(config.sort_method);
    } else {
        write_formatted(" : %i     ", *threshold_field(item));
    }
}

void read_threshold(int item) {
    // Room for four characters and the terminator.
    char buffer[2 + 5] = {5};
    *threshold_field(item) = threshold_value(read_field(buffer, value_column, menu_items[item].row));
}

// The path as code page 437 text, so that the terminal shows the name as the
// file system holds it and no byte of it acts as a control code.
std::string display_path(const std::string& path) {
    std::string shown;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        shown += name_to_cp437(path.data() + start, slash - start);
        if (slash < path.size()) shown += '/';
        start = slash + 1;
    }
    return shown;
}

}  // namespace

char* read_field(char* buffer, int column, int row) {
    field = {true, column, row};
    blank_field();
    char* text = read_line(buffer);
    field.active = false;
    return text;
}

void redraw_screen(void (*draw)()) {
    if (!field.active) {
        draw();
        return;
    }
    // The characters echoed so far are the cells from the field's start to
    // the cursor; read_line goes on from there.
    std::string typed;
    if (cursor_row() == field.row) {
        for (int c = field.column; c < cursor_column(); c++) typed += static_cast<char>(console_cell(c, field.row).ch);
    }
    draw();
    blank_field();
    write_text(typed.c_str());
}

int read_key() {
    int c = get_char();
    if (c != 0) return c;
    return get_char() + 300;
}

void show_flag(int value) { write_text(value == 1 ? "True " : "False"); }

void show_sort_name(int value) {
    static const char* const names[4] = {"No sort  ", "Name     ", "Extension", "Size     "};
    if (value >= 0 && value <= 3) write_text(names[value]);
}

int next_columns(int columns) {
    switch (columns) {
    case 2: return 3;
    case 3: return 4;
    case 4: return 6;
    default: return 2;
    }
}

int next_sort_method(int sort_method) { return sort_method < 3 ? sort_method + 1 : 0; }

int threshold_value(const char* text) {
    const char* p = text;
    while (*p == ' ' || (*p >= 9 && *p <= 13)) p++;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; p++) {
        // The entry holds at most four characters; the bound only keeps a
        // longer text from overflowing.
        if (value < INT_MAX) value = value * 10 + (*p - '0');
    }
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(negative ? -value : value);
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

bool colour_step_of_key(int key, ColourStep* step) {
    switch (key) {
    case KEY_RIGHT: *step = ColourStep::fg_up; return true;
    case KEY_LEFT: *step = ColourStep::fg_down; return true;
    case KEY_PGUP: *step = ColourStep::bg_up; return true;
    case KEY_PGDN: *step = ColourStep::bg_down; return true;
    default: return false;
    }
}

void write_framed_title(const char* lead, const char* name) {
    set_text_colour(1);
    write_formatted("%s\xFA \xFA\xFA\xC4\xC4[ ", lead);
    set_text_colour(5);
    write_formatted("Qubelist v%s %s", version_text, name);
    set_text_colour(1);
    write_text(" ]\xC4\xC4\xFA\xFA \xFA\n\r");
}

void draw_menu_screen() {
    set_text_background(0);
    clear_window();
    write_framed_title("\n\r              ", "Configuration");
    for (int item = 0; item < item_count; item++) paint_menu_item(item, 0);
}

void paint_menu_item(int item, int highlighted) {
    if (item < 0 || item >= item_count) return;
    move_cursor(2, menu_items[item].row);
    if (highlighted) {
        set_colours(15, 1);
    } else {
        set_colours(1, 0);
    }
    write_formatted("  %-39s", menu_items[item].text);
    if (item <= 8) show_value(item);
}

int menu_item_action(int item) {
    switch (item) {
    case 0:
    case 1:
    case 2:
    case 3: {
        int* flag = flag_field(item);
        *flag = *flag != 0 ? 0 : 1;
        break;
    }
    case 4: config.columns = next_columns(config.columns); break;
    case 5: config.sort_method = next_sort_method(config.sort_method); break;
    case 6:
    case 7:
    case 8: read_threshold(item); break;
    case 9:
        run_colour_screen();
        console_on_continue(redraw_menu);
        draw_menu_screen();
        break;
    case 10:
        run_extension_screen();
        console_on_continue(redraw_menu);
        draw_menu_screen();
        break;
    case 11: save_settings(); return saved;
    case 12: return leave_unsaved;
    default: return stay;
    }
    paint_menu_item(item, 1);
    return stay;
}

void run_configuration() {
    if (!console_is_interactive()) {
        set_colours(12, 0);
        write_text("\n\rConfiguration needs a terminal.\n\r");
        end_process(1);
    }
    if (load_settings() == 1) apply_default_settings();
    current_item = 0;
    console_on_continue(redraw_menu);
    draw_menu_with_item();
    int result = stay;
    while (result == stay) {
        int key = read_key();
        switch (key) {
        case 13:
        case 32: result = menu_item_action(current_item); break;
        case 27:
        case 'Q':
        case 'q':
            save_settings();
            result = saved;
            break;
        case KEY_UP:
            paint_menu_item(current_item, 0);
            current_item = current_item == 0 ? item_count - 1 : current_item - 1;
            paint_menu_item(current_item, 1);
            break;
        case KEY_DOWN:
            paint_menu_item(current_item, 0);
            current_item = current_item == item_count - 1 ? 0 : current_item + 1;
            paint_menu_item(current_item, 1);
            break;
        default: break;
        }
    }
    set_text_background(0);
    clear_window();
    if (result == saved) {
        set_text_colour(12);
        write_formatted("Changes written to %s", display_path(config.config_path).c_str());
    }
    end_process(0);
}
