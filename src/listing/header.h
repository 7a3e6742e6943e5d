// The banner, time, date and path above the columns, and the summary below.
#pragma once
#include <string>

void draw_header();
void draw_summary();
void print_time();
void print_date();
void print_number(float value);

// The clock time as print_time shows it, 12-hour with am or pm: 9:05:07am.
std::string time_text(int hour, int minute, int second);
// The value as print_number shows it: "%0.0f" of the value taken as double,
// grouped by commas when asked.
std::string number_text(float value, bool commas);
