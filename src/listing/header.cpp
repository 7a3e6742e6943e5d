// Header and summary (placeholder).
#include "listing/header.h"

void draw_header() {}
void draw_summary() {}
void print_time() {}
void print_date() {}
void print_number(float) {}
