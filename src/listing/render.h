// The column renderers with their frame lines, fillers and paging.
#pragma once

void render_2_columns();
void render_3_columns();
void render_4_columns();
void render_6_columns();
