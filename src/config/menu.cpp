// The configuration program (placeholder).
#include "config/menu.h"

#include "config/settings.h"

void run_configuration() {
    if (load_settings() == 1) apply_default_settings();
    save_settings();
    end_process(0);
}
int read_key() { return get_char(); }
void draw_menu_screen() {}
void paint_menu_item(int, int) {}
int menu_item_action(int) { return 0; }
void show_flag(int) {}
void show_sort_name(int) {}
void apply_colour_step(ColourPair*, ColourStep) {}
