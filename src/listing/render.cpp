// Column renderers (placeholder).
#include "listing/render.h"

void render_2_columns() {}
void render_3_columns() {}
void render_4_columns() {}
void render_6_columns() {}
