// The banner, time, date and path above the columns, and the summary below.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "listing/state.h"

// The banner, the time and date, and the path listed.
void draw_header(const ListedPath& path);
// The text of the header's path: file_spec, after the drive ("C:") unless
// it begins with one.
std::string path_line_text(const ListedPath& path);
// The listing's count and totals and its drive's figures.
void draw_summary(const Listing& listing);
void print_time();
void print_date();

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
