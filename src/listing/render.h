// The column renderer with its frame lines, fillers and paging.
#pragma once
#include <cstdint>

#include "listing/layout.h"
#include "listing/state.h"

// The listing's columns in the shape of its layout, paged from the
// listing's page on; or "No files found." when there are no entries, and
// false: the listing ends there, without its summary. *page receives the
// page that the output goes on after them.
bool draw_columns(const Listing& listing, PageStart* page);

// The entries of the listing's column ranges in the columns of its shape
// (a layout of 2, 3, 4 or 6 columns; a shape of no columns draws nothing),
// paged from the listing's page on; returns the page they end on. Nothing
// of the listing is changed.
PageStart render_columns(const Listing& listing);

// The page that a later listing of the run begins on: the one under way,
// or after a pause a new one, when the page has no room left for what the
// listing draws before its first row may pause (its header, its top frame
// line and that row) without scrolling away what the page has not yet
// shown.
PageStart page_for_next_listing(PageStart page, int screen_rows, const Config& settings);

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
