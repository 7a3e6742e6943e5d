// The configuration program: its main menu of thirteen items, the actions
// behind them, and the end by save or without.
#include "config/menu.h"

#include <climits>
#include <cstdio>
#include <iterator>
#include <string>

#include "config/colour_screen.h"
#include "config/extension_screen.h"
#include "config/screen.h"
#include "config/settings.h"
#include "platform/files/files.h"

namespace {

// Runs the main menu over config: the enum numbers the rows, indexes menu_items and selects what a
// row does. A key goes from run_list_screen to choose, then to menu_item_action, which flips a
// flag, steps a value, reads a number, opens another screen or ends the menu. How the menu ended
// is kept in result, because the loop itself returns nothing, and run_configuration reads it
// afterwards. The order of the enum matters: it must match the table, and the rows before
// item_colour_screen are the ones that show a value.
enum Item : int {
    item_auto_columns,
    item_clear_screen,
    item_commas,
    item_pause,
    item_columns,
    item_sort_method,
    item_min_files_3,
    item_min_files_4,
    item_min_files_6,
    item_colour_screen,
    item_extension_screen,
    item_save,
    item_exit,
    item_count,
};

struct MenuItem {
    int row;
    const char* text;
};

// The first cell of a value: the label is printed from column 2 and is 2 + 39 cells wide, then " :
// " takes 3, so 2 + 41 + 3 = 46.
constexpr int value_column = 46;

constexpr MenuItem menu_items[item_count] = {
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

// The smallest terminal on which every item and value of the three
// screens shows, drawn from the top left and cut at its edges: the menu's
// last item is on row 18, its widest value (a sort name, or a number of
// four characters and the five blanks after it) takes 9 columns from
// column 46, and the last column stays empty. The colour and extension
// screens need less (36 columns by 16 rows).
constexpr int least_columns = value_column + 9;
constexpr int least_rows = menu_items[item_exit].row;
static_assert(least_columns == configuration_least_columns && least_rows == configuration_least_rows,
              "the message of a terminal too small names the size the screens need");

int current_item = 0;
MenuResult result = MenuResult::stay;
// Where the settings edited came from, and what their save did.
LoadedSettings loaded;
SavedSettings saved;

// The setting behind an on/off row, or null for any other row; callers use the null to tell the
// kinds of row apart.
int* flag_field(int item) {
    switch (item) {
    case item_auto_columns: return &config.auto_columns;
    case item_clear_screen: return &config.clear_screen;
    case item_commas: return &config.commas;
    case item_pause: return &config.pause;
    default: return nullptr;
    }
}

int* threshold_field(int item) {
    switch (item) {
    case item_min_files_3: return &config.min_files_3;
    case item_min_files_4: return &config.min_files_4;
    case item_min_files_6: return &config.min_files_6;
    default: return nullptr;
    }
}

// The value after the label, always in the value colours.
void show_value(int item) {
    set_colours(value_colours);
    if (int* flag = flag_field(item)) {
        write_text(" : ");
        show_flag(*flag);
    } else if (item == item_columns) {
        // The trailing blanks wipe what a longer earlier number left on the row.
        write_formatted(" : %i     ", config.columns);
    } else if (item == item_sort_method) {
        write_text(" : ");
        show_sort_name(config.sort_method);
    } else if (int* threshold = threshold_field(item)) {
        write_formatted(" : %i     ", *threshold);
    }
}

void read_threshold(int item) {
    // Four characters at most (-999 to 9999).
    *threshold_field(item) = threshold_value(read_field(5, value_column, menu_items[item].row).c_str());
}

// The draw function given to the loop, which expects the current row highlighted; draw_menu_screen
// alone paints every row plain.
void draw_menu_with_item() {
    draw_menu_screen();
    paint_menu_item(current_item, 1);
}

// The loop only learns whether to leave, so the reason is stored in result first.
bool choose(int item) {
    result = menu_item_action(item);
    return result != MenuResult::stay;
}

// Esc, Q and "Save changes and quit": a save, but none when it would only
// copy the system's default, which ends as "Exit without saving" does.
MenuResult save_and_quit() {
    if (save_copies_system_default(config, loaded)) return MenuResult::leave_unsaved;
    saved = save_settings(config, loaded);
    return saved.end == RunEnd::done ? MenuResult::saved : MenuResult::save_failed;
}

void save_on_escape() { result = save_and_quit(); }

}  // namespace

// "True " is padded to the width of "False", so either one fully covers the other.
void show_flag(int value) { write_text(value == 1 ? "True " : "False"); }

void show_sort_name(int value) {
    if (const SortMethod* method = find_sort_method(value)) write_text(method->menu_name);
}

// Cycles 2, 3, 4, 6 and back to 2; a value outside the cycle also goes to 2.
int next_columns(int columns) {
    switch (columns) {
    case 2: return 3;
    case 3: return 4;
    case 4: return 6;
    default: return 2;
    }
}

int next_sort_method(int sort_method) {
    // The methods are numbered from 0 up, so one more is the next of them;
    // a value past the last starts again at the first.
    int last = std::end(sort_methods)[-1].number;
    return sort_method < last ? sort_method + 1 : sort_methods[0].number;
}

int threshold_value(const char* text) {
    const char* p = text;
    while (*p == ' ' || (*p >= 9 && *p <= 13)) p++;
    bool negative = false;
    // Takes one sign at most: "-12x" gives -12, while "+-5" stops at the second sign and gives 0.
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; p++) {
        // The entry holds at most four characters; the bound only keeps a
        // longer text from overflowing.
        if (value < INT_MAX) value = value * 10 + (*p - '0');
    }
    // The loop may pass INT_MAX by one digit, which long long still holds; the cut here makes the
    // cast fit, with either sign.
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(negative ? -value : value);
}

void draw_menu_screen() {
    set_text_background(colours::black);
    clear_window();
    write_screen_title("\n\r              ", "Configuration");
    for (int item = 0; item < item_count; item++) paint_menu_item(item, 0);
}

void paint_menu_item(int item, int highlighted) {
    if (item < 0 || item >= item_count) return;
    move_cursor(2, menu_items[item].row);
    set_colours(highlighted ? highlight_colours : label_colours);
    write_formatted("  %-39s", menu_items[item].text);
    // The rows from item_colour_screen on are actions and have no value to show.
    if (item < item_colour_screen) show_value(item);
}

MenuResult menu_item_action(int item) {
    if (int* flag = flag_field(item)) {
        *flag = *flag != 0 ? 0 : 1;
    } else if (threshold_field(item)) {
        read_threshold(item);
    } else {
        switch (item) {
        case item_columns: config.columns = next_columns(config.columns); break;
        case item_sort_method: config.sort_method = next_sort_method(config.sort_method); break;
        case item_colour_screen:
            run_colour_screen();
            draw_menu_screen();
            break;
        case item_extension_screen:
            run_extension_screen();
            draw_menu_screen();
            break;
        case item_save: return save_and_quit();
        case item_exit: return MenuResult::leave_unsaved;
        default: return MenuResult::stay;
        }
    }
    paint_menu_item(item, 1);
    return MenuResult::stay;
}

RunEnd run_configuration() {
    if (!console_is_interactive()) return RunEnd::needs_terminal;
    if (query_screen_width() < least_columns || query_screen() < least_rows) return RunEnd::needs_larger_terminal;
    loaded = load_settings();
    config = loaded.found() ? loaded.values : default_settings();
    current_item = 0;
    result = MenuResult::stay;
    // The screens keep their design of 80 by 25; what lies beyond a smaller
    // terminal's edge is left out.
    clip_output(query_screen_width());
    run_list_screen({item_count, &current_item, draw_menu_with_item, paint_menu_item, choose, save_on_escape, nullptr});
    clip_output(0);
    // The screen was cleared as the menu was left: a failed save's message
    // stands alone on it.
    if (result == MenuResult::save_failed) return saved.end;
    if (result == MenuResult::saved) {
        set_text_colour(colours::light_red);
        // The path in its own characters: no byte of it acts on the terminal.
        const std::string path = absolute_path(saved.path);
        write_text("Changes written to ");
        write_file_text(path.data(), path.size());
        write_line_end();
    }
    return RunEnd::done;
}
