// The banner, time, date and path above the columns, and the summary below.
#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "listing/state.h"

// The banner, the time and date, and the path listed, in the settings'
// colours, laid out for a frame line of frame columns (0 when no columns
// are drawn) on the width laid out for (W): the banner centred over it,
// the date ending and "Volume:" standing where it ends, as over the 79
// columns of 80, but never narrower than 39 columns; a path that would
// reach the label is cut (write_path_text).
void draw_header(const ListedPath& path, const Config& settings, int frame = 79, int width = 80);
// The text of the header's path: file_spec, after the drive ("C:") unless
// it begins with one.
std::string path_line_text(const ListedPath& path);
// A text of the file system (a path; the path and names of a header) in at
// most room columns at the cursor: whole when it fits, else the whole
// characters that fit in room - 2 columns at its end led by '~' (the
// pattern a path ends in stays in sight), or at its start followed by '~'
// (the directory and the first names of a listing that several arguments
// share), so that a blank parts it from what follows; nothing at all in
// fewer than 2 columns.
void write_path_text(const std::string& text, size_t room, TextCut cut = TextCut::keep_end);
// The listing's count and totals and its drive's figures, each line
// fitting the screen and the listing's width.
void draw_summary(const Listing& listing);
// The time and the date as the header shows them, in the colour given.
void print_time(ColourPair colour);
void print_date(ColourPair colour);

// The clock time as print_time shows it, 12-hour with am or pm: 9:05:07am.
std::string time_text(int hour, int minute, int second);
// A number of the summary as it is shown: "%0.0f" of the value taken as
// double, grouped by commas when asked.
std::string number_text(float value, bool commas);
// The rows of one summary line on a screen of width columns, as [begin,
// end) of text: the whole text when it does not reach the last column;
// else without its leading blanks, and broken at the last blank that fits
// (the blank dropped), never inside a word or a number.
std::vector<std::pair<size_t, size_t>> summary_rows(const std::string& text, int width);
