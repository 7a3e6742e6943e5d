// The console model's rows as text (console_rows.h).
#include "console_rows.h"

#include "platform/console/console_model.h"
#include "platform/text/charset.h"

std::string console_row_text(int row) {
    std::string text(static_cast<size_t>(console.width), ' ');
    // Columns of the model count from 1 and the string from 0, hence k + 1. The cast keeps only
    // the low byte of a cell's character.
    for (int k = 0; k < console.width; k++)
        text[static_cast<size_t>(k)] = static_cast<char>(console_cell(k + 1, row).ch);
    return text;
}

std::string console_row_utf8(int row) {
    static const Glyphs utf8 = [] {
        Glyphs glyphs;
        build_glyphs(Charset::utf8, &glyphs);
        return glyphs;
    }();
    // Combining marks of a cell are left out of the text.
    const uint32_t no_marks[2] = {0, 0};
    std::string text;
    for (int k = 1; k <= console.width; k++) {
        const Cell& cell = console_cell(k, row);
        // A cell of width 0 adds nothing, so the text can hold fewer characters than the row has
        // columns.
        if (cell.width == 0) continue;
        char bytes[max_cell_bytes];
        text.append(bytes, static_cast<size_t>(encode_cell(utf8, cell.ch, no_marks, bytes) - bytes));
    }
    return text;
}
