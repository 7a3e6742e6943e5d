// The extension configuration screen.
#pragma once
#include "config/screen.h"

void run_extension_screen();
void paint_extension_item(int item, int highlighted);
void edit_extension(int item);
void step_extension_colour(int item, ColourStep step);

// The stored form of a typed extension text: a to z in upper case, blanks
// up to three characters. Returns false (slot untouched) for an empty text.
bool store_extension_text(char slot[4], const char* typed, int count);
