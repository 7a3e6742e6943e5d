// The extension configuration screen.
#pragma once
#include "config/menu.h"

void run_extension_screen();
void paint_extension_item(int item, int highlighted);
void edit_extension(int item);
void step_extension_colour(int item, ColourStep step);
