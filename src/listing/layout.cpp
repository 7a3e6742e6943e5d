// Column layout (placeholder).
#include "listing/layout.h"

#include "platform/console.h"

EntryList column_list[6] = {};

void layout_columns() {}
void draw_columns() {
    set_colours(12, 0);
    write_text("\n\n\rNo files found.\n\r");
    end_process(0);
}
