// Column layout: the column count and the column heads into the chain.
#pragma once
#include "listing/entry.h"

extern EntryList column_list[6];

void layout_columns();
void draw_columns();
