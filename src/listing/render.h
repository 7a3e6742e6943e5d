// The column renderer with its frame lines, fillers and paging.
#pragma once
#include <cstdint>

#include "listing/layout.h"
#include "listing/state.h"

// The listing's columns in config.columns columns, or "No files found."
// and the end of the process when there are no entries.
void draw_columns(const Listing& listing);

// The entries of the listing's column ranges in the layout of 2, 3, 4 or
// 6 columns (any other count draws nothing), in the columns of its shape
// on the listing's width. Nothing of the listing is changed.
void render_columns(const Listing& listing, int columns);

// The fillers that close the last row after cells cells were counted, in
// the columns of the shape: none when the row is complete or in the
// 2-column layout, else one for each empty cell but the one in the last
// column.
int filler_count(int32_t cells, const ColumnShape& shape);

// Whether the listing pauses after a complete row, counted in screen rows
// (a row wider than the screen takes several): used rows of the page so
// far, that row's row_rows included, and one more row like it would
// scroll away what the page has not yet shown. The first page holds the
// header too and may fill the screen but for the prompt's row; a later
// page keeps the last 5 rows of the one before in sight. On 80 columns
// that is a pause after every (rows_of_screen - 6) rows, and after every
// row on a screen of 6 rows or fewer.
bool page_full(long used, long row_rows, int rows_of_screen, bool first_page);
