// The configuration program: main menu and the key reader of its screens.
#pragma once
#include "platform/console.h"

enum : int {
    KEY_UP = 372,
    KEY_PGUP = 373,
    KEY_LEFT = 375,
    KEY_RIGHT = 377,
    KEY_DOWN = 380,
    KEY_PGDN = 381,
};

enum class ColourStep { fg_up, fg_down, bg_up, bg_down };

[[noreturn]] void run_configuration();
int read_key();
// The framed title line of a configuration screen: lead, the frame opening
// in 1, "Qubelist v<version> <name>" in 5, the frame closing in 1.
void write_framed_title(const char* lead, const char* name);
void draw_menu_screen();
void paint_menu_item(int item, int highlighted);
int menu_item_action(int item);
void show_flag(int value);
void show_sort_name(int value);
// Applies a colour step to a pair (no limits, no wrap).
void apply_colour_step(ColourPair* pair, ColourStep step);
// The colour step of the colour and extension screens' keys: right and left
// step the foreground, page up and page down the background.
bool colour_step_of_key(int key, ColourStep* step);

// read_line in the field at column, row (colours 15 on 1, three blanks
// first); what was typed survives a redraw_screen while it runs.
char* read_field(char* buffer, int column, int row);
// Redraws a screen with draw, then the field being typed in, if any: the
// screens' redraw after the process was stopped and continued.
void redraw_screen(void (*draw)());

// The column count after one press on "Default Number of Columns".
int next_columns(int columns);
// The sort method after one press on "Default Sort Method".
int next_sort_method(int sort_method);
// The number typed for a threshold: leading white space, one optional sign,
// decimal digits up to the first other character; 0 without digits.
int threshold_value(const char* text);
