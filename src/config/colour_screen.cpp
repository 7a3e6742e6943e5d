// The colour configuration screen: the ten listing colour pairs, each with
// its label and a swatch in its own colours, stepped by the cursor and page
// keys without limits.
#include "config/colour_screen.h"

#include "config/settings.h"

namespace {

struct ColourItem {
    int row;
    const char* text;
    ColourPair* pair;  // none for "Return to Main Menu"
};

constexpr int item_count = 11;
constexpr int return_item = 10;

const ColourItem colour_items[item_count] = {
    {6, "Border Colour", &config.border_colour},
    {7, "Information Colour 1", &config.info1_colour},
    {8, "Information Colour 2", &config.info2_colour},
    {9, "Default File Colour", &config.default_file_colour},
    {10, "File Size Colour", &config.size_colour},
    {11, "File Date Stamp Colour", &config.date_colour},
    {12, "File Time Stamp Colour", &config.time_colour},
    {13, "Attribute Colour", &config.attribute_colour},
    {14, "Directory Colour", &config.directory_colour},
    {15, "Hidden File Colour", &config.hidden_colour},
    {16, "Return to Main Menu", nullptr},
};

int current_item = 0;

void draw_colour_screen() {
    set_text_background(0);
    clear_window();
    write_framed_title("           ", "Colour Configuration");
    set_text_colour(7);
    write_text("\n\r  PGUP/PGDN for Background Colour, LEFT/RIGHT for Foreground Colour");
    for (int item = 0; item < item_count; item++) paint_colour_item(item, 0);
    paint_colour_item(current_item, 1);
}

void redraw() { redraw_screen(draw_colour_screen); }

void move_to(int item) {
    paint_colour_item(current_item, 0);
    current_item = item;
    paint_colour_item(current_item, 1);
}

}  // namespace

void paint_colour_item(int item, int highlighted) {
    if (item < 0 || item >= item_count) return;
    const ColourItem& entry = colour_items[item];
    move_cursor(2, entry.row);
    if (highlighted) {
        set_colours(15, 1);
    } else {
        set_colours(1, 0);
    }
    write_formatted("  %-24s", entry.text);
    if (!entry.pair) return;
    set_colours(5, 0);
    write_text(" - ");
    set_colours(*entry.pair);
    write_text("\xDF\xDF\xDF\xDF\xDF");
}

void step_colour(int item, ColourStep step) {
    if (item < 0 || item >= item_count) return;
    if (colour_items[item].pair) apply_colour_step(colour_items[item].pair, step);
    paint_colour_item(item, 1);
}

void run_colour_screen() {
    current_item = 0;
    console_on_continue(redraw);
    draw_colour_screen();
    bool leave = false;
    while (!leave) {
        int key = read_key();
        ColourStep step;
        switch (key) {
        case 13:
        case 32: leave = current_item == return_item; break;
        case 27:
        case 'Q':
        case 'q': leave = true; break;
        case KEY_UP: move_to(current_item == 0 ? item_count - 1 : current_item - 1); break;
        case KEY_DOWN: move_to(current_item == item_count - 1 ? 0 : current_item + 1); break;
        default:
            if (colour_step_of_key(key, &step)) step_colour(current_item, step);
            break;
        }
    }
    set_text_background(0);
    clear_window();
}
