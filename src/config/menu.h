// The configuration program: its main menu of thirteen items.
#pragma once

[[noreturn]] void run_configuration();
void draw_menu_screen();
void paint_menu_item(int item, int highlighted);
// What Enter or Space does on an item: stay in the menu, or leave it with
// or without having saved.
enum class MenuResult { stay, leave_unsaved, saved };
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
