// The banner, time, date and path above the columns, and the summary below.
#pragma once

void draw_header();
void draw_summary();
void print_time();
void print_date();
void print_number(float value);
