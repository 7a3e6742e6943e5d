// The console's drawing operations over the model: colours, the cursor,
// texts by the output rules (the program's own, formatted, and those of
// the file system in their own characters and columns), clipping, line
// ends and the clear.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/console_model.h"
#include "platform/console/console_state.h"

void clip_output(int columns) { console_model_clip(columns); }

void set_text_colour(int c) { console.attr = static_cast<unsigned char>((console.attr & 0x70) | (c & 0x8F)); }

void set_text_background(int c) { console.attr = static_cast<unsigned char>((console.attr & 0x8F) | ((c & 7) << 4)); }

void set_colours(ColourPair pair) { set_colours(pair.foreground, pair.background); }

void set_colours(int foreground, int background) {
    set_text_colour(foreground);
    set_text_background(background);
}

void move_cursor(int column, int row) { console_model_move(column, row); }
int cursor_column() { return console.column; }
int cursor_row() { return console.row; }
int screen_char(int column, int row) { return column <= console.width ? console_cell(column, row).ch : ' '; }

void write_text(const char* text) { console_model_write(text, std::strlen(text)); }

void write_char(int c) { console_model_put(static_cast<unsigned char>(c & 0xFF)); }

void write_formatted(const char* format, ...) {
    char small[512];
    va_list args;
    va_start(args, format);
    // The analyzer of clang 14 does not see va_start through std::vsnprintf.
    int n = std::vsnprintf(small, sizeof small, format, args);  // NOLINT(clang-analyzer-valist.Uninitialized)
    va_end(args);
    if (n < 0) return;
    if (static_cast<size_t>(n) < sizeof small) {
        console_model_write(small, static_cast<size_t>(n));
        return;
    }
    // Longer than the small buffer: format again into one of its size.
    std::string text(static_cast<size_t>(n) + 1, '\0');
    va_start(args, format);
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    console_model_write(text.data(), static_cast<size_t>(n));
}

size_t write_file_text(const char* bytes, size_t length, const TextField& field) {
    // What is kept from its start needs no more of the text decoded than
    // its columns: no character takes more columns than it has bytes.
    size_t decoded = field.cut == TextCut::keep_end ? SIZE_MAX : field.columns;
    size_t room = std::min(length, decoded == SIZE_MAX ? length : decoded) + 2;
    // A name (at most 255 bytes) needs no allocation.
    ShownChar name_chars[258];
    std::vector<ShownChar> longer(room > std::size(name_chars) ? room : 0);
    ShownChar* chars = longer.empty() ? name_chars : longer.data();
    size_t count = show_text(bytes, length, console_state.glyphs.charset, chars, decoded);
    size_t first, used;
    size_t end = fit_in_field(chars, count, field, &first, &used);
    console_model_draw(chars + first, end - first);
    return used;
}

size_t file_text_columns(const char* bytes, size_t length) {
    size_t plain = 0;
    while (plain < length && static_cast<unsigned char>(bytes[plain] - 0x20) < 0x5F) plain++;
    if (plain == length) return length;
    // A name (at most 255 bytes) needs no allocation.
    ShownChar name_chars[256];
    std::vector<ShownChar> longer(length > std::size(name_chars) ? length : 0);
    ShownChar* chars = longer.empty() ? name_chars : longer.data();
    size_t count = show_text(bytes, length, console_state.glyphs.charset, chars, SIZE_MAX);
    size_t columns = 0;
    for (size_t k = 0; k < count; k++) columns += chars[k].width;
    return columns;
}

void clear_window() { console_model_clear(); }

void write_line_end() {
    if (console.column != 1) write_text("\n\r");
}

long rows_advanced() { return console.rows_advanced; }
