// The colour configuration screen.
#pragma once
#include "config/screen.h"

void run_colour_screen();
void paint_colour_item(int item, int highlighted);
void step_colour(int item, ColourStep step);
