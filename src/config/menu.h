// The configuration program: its main menu of thirteen items.
#pragma once

#include "config/run_end.h"

// The configuration program, from the settings file or the defaults, to
// its end: done (saved or not), or the end that stopped it (no terminal, a
// terminal too small, a save that failed).
RunEnd run_configuration();

void draw_menu_screen();
void paint_menu_item(int item, int highlighted);
// What Enter or Space does on an item: stay in the menu, or leave it with
// or without having saved, or after a save that failed.
enum class MenuResult { stay, leave_unsaved, saved, save_failed };
MenuResult menu_item_action(int item);
void show_flag(int value);
void show_sort_name(int value);

// The column count after one press on "Default Number of Columns".
int next_columns(int columns);
// The sort method after one press on "Default Sort Method".
int next_sort_method(int sort_method);
// The number typed for a threshold: leading white space, one optional sign,
// decimal digits up to the first other character; 0 without digits.
int threshold_value(const char* text);
