// The colour configuration screen: the ten listing colour pairs, each with
// its label and a swatch in its own colours, stepped by the cursor and page
// keys without limits.
#include "config/colour_screen.h"

#include "config/settings.h"

namespace {

// Ties ten rows of the screen to colour pairs inside config and hands run_list_screen the
// functions that draw, paint, choose and step them. A key the loop does not handle itself reaches
// colour_key, which turns it into a ColourStep; step_colour then changes the pair in config at
// once and repaints its row. Nothing is written out here, so a change lasts beyond the run only if
// the main menu saves.
struct ColourItem {
    int row;
    const char* text;
    ColourPair* pair;  // none for "Return to Main Menu"
};

constexpr int item_count = 11;
// Index of the row without a pair; it has to stay in step with the table below.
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
    set_text_background(colours::black);
    clear_window();
    write_screen_title("           ", "Colour Configuration");
    set_text_colour(hint_colour);
    write_text("\n\r  PGUP/PGDN for Background Colour, LEFT/RIGHT for Foreground Colour");
    for (int item = 0; item < item_count; item++) paint_colour_item(item, 0);
    // Painted a second time, over its plain form, so that one row ends up highlighted.
    paint_colour_item(current_item, 1);
}

// Enter on a colour row returns false and so does nothing; only the last row leaves.
bool choose(int item) { return item == return_item; }

void colour_key(int item, int key) {
    ColourStep step;
    if (colour_step_of_key(key, &step)) step_colour(item, step);
}

}  // namespace

void paint_colour_item(int item, int highlighted) {
    if (item < 0 || item >= item_count) return;
    const ColourItem& entry = colour_items[item];
    move_cursor(2, entry.row);
    set_colours(highlighted ? highlight_colours : label_colours);
    write_formatted("  %-24s", entry.text);
    // The return row ends after its label, before its null pair would be read.
    if (!entry.pair) return;
    set_colours(value_colours);
    write_text(" - ");
    set_colours(*entry.pair);
    write_text(swatch);
}

void step_colour(int item, ColourStep step) {
    if (item < 0 || item >= item_count) return;
    if (colour_items[item].pair) apply_colour_step(colour_items[item].pair, step);
    paint_colour_item(item, 1);
}

void run_colour_screen() {
    // Reset before the loop starts, because the first draw already highlights current_item.
    current_item = 0;
    run_list_screen({item_count, &current_item, draw_colour_screen, paint_colour_item, choose, nullptr, colour_key});
}
