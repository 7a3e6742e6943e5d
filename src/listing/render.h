// The column renderers with their frame lines, fillers and paging.
#pragma once

void render_2_columns();
void render_3_columns();
void render_4_columns();
void render_6_columns();

// Whether the listing pauses after complete_rows complete rows on a screen of
// rows_of_screen rows: after every (rows_of_screen - 6) rows, and after every
// row when the screen has 6 rows or fewer.
bool page_break_due(int complete_rows, int rows_of_screen);
