// The extension configuration screen (placeholder).
#include "config/extension_screen.h"

void run_extension_screen() {}
void paint_extension_item(int, int) {}
void edit_extension(int) {}
void step_extension_colour(int, ColourStep) {}
