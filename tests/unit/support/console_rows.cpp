// The console model's rows as text (console_rows.h).
#include "console_rows.h"

#include "platform/console/console_model.h"

std::string console_row_text(int row) {
    std::string text(static_cast<size_t>(console.width), ' ');
    for (int k = 0; k < console.width; k++)
        text[static_cast<size_t>(k)] = static_cast<char>(console_cell(k + 1, row).ch);
    return text;
}
