// What the three configuration screens share: the framed title, the fixed
// colours, the colour steps, the entry field that survives a redraw, and
// the loop of a screen of items with one highlighted.
#pragma once
#include <cstddef>
#include <string>

#include "platform/console/console.h"

// The screens' fixed colours.
inline constexpr ColourPair highlight_colours = {colours::white, colours::blue};
inline constexpr ColourPair label_colours = {colours::blue, colours::black};  // not highlighted
inline constexpr ColourPair value_colours = {colours::magenta, colours::black};
inline constexpr int frame_colour = colours::blue;
inline constexpr int title_colour = colours::magenta;
inline constexpr int hint_colour = colours::light_grey;

// Five upper-half blocks: a pair's foreground over its background.
inline constexpr const char* swatch = "\xDF\xDF\xDF\xDF\xDF";

// lead in the frame colour, the frame opening, title in its colour, the
// frame closing; no line end. The banner of the listing and of the help
// screen, and the title line of each configuration screen.
void write_framed(const char* lead, int colour, const char* title);
// The title line of a configuration screen: lead, then "Qubelist v<version>
// <name>" framed, then a line end.
void write_screen_title(const char* lead, const char* name);

// The effect of a colour key on a colour pair.
enum class ColourStep { fg_up, fg_down, bg_up, bg_down };
// Applies a colour step to a pair: no limits, no wrap of the stored number.
void apply_colour_step(ColourPair* pair, ColourStep step);
// The colour step of the colour and extension screens' keys: right and left
// step the foreground, page up and page down the background.
bool colour_step_of_key(Key key, ColourStep* step);

// read_line of capacity in the field at column, row (highlight colours,
// three blanks first); what was typed survives a redraw while it runs.
std::string read_field(size_t capacity, int column, int row);

// A screen of items, one of them highlighted: what sets one screen apart.
struct ListScreen {
    int item_count;
    int* current;                              // the highlighted item
    void (*draw)();                            // all of it, the current item highlighted
    void (*paint)(int item, int highlighted);  // one item
    bool (*choose)(int item);                  // Enter or Space: true leaves the screen
    void (*escape)();                          // first thing Esc, Q or q do; may be none
    void (*other_key)(int item, Key key);      // every other key; may be none
};

// Draws the screen and runs its keys until it is left: up and down move the
// highlight, wrapping at the ends; Enter and Space choose; Esc, Q and q
// leave. After a stop and a continue the screen is drawn again whole, with
// what is being typed in a field. A screen opened from another one gives
// the redraw back to it when it is left.
void run_list_screen(const ListScreen& screen);
