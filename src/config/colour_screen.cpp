// The colour configuration screen (placeholder).
#include "config/colour_screen.h"

void run_colour_screen() {}
void paint_colour_item(int, int) {}
void step_colour(int, ColourStep) {}
