// The extension configuration screen: the ten extension texts with their
// colour pairs, edited in place, stepped like the colour screen's pairs.
#include "config/extension_screen.h"

#include <string>

#include "config/settings.h"
#include "platform/text/ascii.h"

namespace {

// Hands the shared list loop a set of callbacks and lets it drive the screen. The loop moves
// current_item and repaints the rows it leaves and enters; Enter or Space goes to choose, and keys
// it doesn't handle itself go to colour_key. Edits and colour steps go straight into config, so
// leaving by Esc keeps them, and nothing here writes them to disk.
constexpr int item_count = 11;
constexpr int return_item = 10;
constexpr int item_column = 4;
// Must match the row painted below: column 4, plus 8 cells of " EXT %2d ", plus 3 of " - ", gives
// 15.
constexpr int text_column = 15;

int current_item = 0;

int item_row(int item) { return item + 5; }

void draw_extension_screen() {
    set_text_background(colours::black);
    clear_window();
    write_screen_title("          ", "Extension Configuration");
    set_text_colour(hint_colour);
    write_text("    Hit enter to edit extension, LEFT/RIGHT to change foreground\n\r");
    write_text("         colour, and PGUP/PGDN to change background colour.");
    for (int item = 0; item < item_count; item++) paint_extension_item(item, 0);
    // Painted last, so a redraw in mid-session keeps the highlight on the current row.
    paint_extension_item(current_item, 1);
}

bool choose(int item) {
    if (item == return_item) return true;
    edit_extension(item);
    return false;
}

void colour_key(int item, int key) {
    ColourStep step;
    if (colour_step_of_key(key, &step)) step_extension_colour(item, step);
}

}  // namespace

// Builds the text aside, padded and terminated, then copies all four bytes: "c" is stored as "C",
// two blanks and the null.
bool store_extension_text(char slot[4], const char* typed, int count) {
    if (count <= 0) return false;
    char text[4] = {' ', ' ', ' ', 0};
    for (int k = 0; k < count && k < 3; k++) text[k] = ascii_upper(typed[k]);
    for (int k = 0; k < 4; k++) slot[k] = text[k];
    return true;
}

void paint_extension_item(int item, int highlighted) {
    if (item < 0 || item >= item_count) return;
    move_cursor(item_column, item_row(item));
    set_colours(highlighted ? highlight_colours : label_colours);
    if (item == return_item) {
        write_text(" Return to Main Menu ");
        return;
    }
    write_formatted(" EXT %2d ", item + 1);
    set_colours(value_colours);
    write_formatted(" - %s ", config.ext_name[item]);
    set_colours(config.ext_colour[item]);
    write_text(swatch);
}

void edit_extension(int item) {
    if (item < 0 || item >= return_item) return;
    std::string typed = read_field(4, text_column, item_row(item));
    store_extension_text(config.ext_name[item], typed.c_str(), static_cast<int>(typed.size()));
    // Also brings back the old text after an empty entry, since read_field blanked its cells.
    paint_extension_item(item, 1);
}

void step_extension_colour(int item, ColourStep step) {
    if (item < 0 || item >= item_count) return;
    // The return row has no colour pair, so it is just repainted.
    if (item != return_item) apply_colour_step(&config.ext_colour[item], step);
    paint_extension_item(item, 1);
}

void run_extension_screen() {
    current_item = 0;
    run_list_screen(
        {item_count, &current_item, draw_extension_screen, paint_extension_item, choose, nullptr, colour_key});
}
