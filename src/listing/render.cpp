// The column renderer: the frame lines, one row per row of columns with each
// entry's texts in their colours (made from the entry as its cell is
// drawn), the separators and fillers, and the pause prompt after each
// screenful; or "No files found." when there is none. It reads the entries
// and changes none. One implementation serves all four column counts, in
// the columns and cell widths of the layout's shape.
#include "listing/render.h"

#include <algorithm>
#include <cstring>

#include "listing/entry.h"
#include "listing/entry_texts.h"
#include "listing/layout.h"
#include "platform/console/console.h"
#include "platform/files/files.h"
#include "platform/text/names.h"

namespace {

constexpr char horizontal = '\xC4';
constexpr char vertical = '\xB3';
constexpr char junction_top = '\xC2';
constexpr char junction_bottom = '\xC1';
constexpr int32_t rows_ahead = 4;  // how far ahead the renderer fetches the entries
// The widest line drawn: a frame line or a row is at most W - 1 columns.
constexpr size_t most_line = most_output_width;

// Copies at most max characters of text to out, returns the count.
size_t copy_text(char* out, const char* text, size_t max) {
    size_t length = strnlen(text, max);
    std::memcpy(out, text, length);
    return length;
}

// Writes a blank and then text (at most max characters) in one call.
void write_field(const char* text, size_t max) {
    char buffer[32];
    buffer[0] = ' ';
    size_t length = copy_text(buffer + 1, text, max < sizeof buffer - 2 ? max : sizeof buffer - 2);
    buffer[length + 1] = '\0';
    write_text(buffer);
}

void write_blanks(size_t count) {
    static const char blanks[] = "                                ";
    constexpr size_t most = sizeof blanks - 1;
    for (; count > 0; count -= std::min(count, most)) write_text(blanks + (most - std::min(count, most)));
}

// A text of the file system in a field of room columns, blanks after it:
// whole when it fits, else cut with '~' (cut_keeping_start), or (cut
// false) the whole characters that fit in room columns.
void write_in_field(const char* text, size_t length, size_t room, bool cut) {
    write_blanks(room - write_file_text(text, length, {room, room, cut ? TextCut::keep_start : TextCut::none}));
}

// A text of printable ASCII in a field of room columns from out on, cut as
// write_in_field cuts it, blanks after it; returns room.
size_t put_in_field(char* out, const char* text, size_t length, size_t room, bool cut) {
    bool marked = false;
    size_t n = cut ? plain_cut_keeping_start(length, room, &marked) : std::min(length, room);
    std::memcpy(out, text, n);
    if (marked) out[n++] = '~';
    std::memset(out + n, ' ', room - n);
    return room;
}

// The name and extension in the name field of the shape ("%-8s %-3s" in
// its classic 12 columns), counted in columns, so that every row keeps its
// width: with an extension, a name part wider than its part shows what
// fits in one column less and '~', the extension what fits in its part;
// without one, the name may fill the whole field, and a wider one shows
// what fits in one column less and '~'.
void write_name_cell(const Entry& entry, const ColumnShape& shape) {
    char buffer[most_line + 1];
    size_t ext_room = static_cast<size_t>(shape.ext_width);
    bool whole_field = !entry_has_extension(entry);
    size_t room = static_cast<size_t>(shape.name_width) + (whole_field ? 1 + ext_room : 0);
    size_t n = 0;
    if (entry.forms & name_not_plain) {
        // Texts outside plain ASCII take the console's conversion.
        write_in_field(entry.name, entry.name_length, room, true);
    } else {
        n = put_in_field(buffer, entry.name, entry.name_length, room, true);
    }
    if (!whole_field) {
        buffer[n++] = ' ';
        const char* ext = entry_shown_ext(entry);
        size_t length = std::strlen(ext);
        if (entry.forms & ext_not_plain || (entry.forms & ext_long && !is_plain_text(ext, length))) {
            buffer[n] = '\0';
            write_text(buffer);
            write_in_field(ext, length, ext_room, false);
            return;
        }
        n += put_in_field(buffer + n, ext, length, ext_room, false);
    }
    buffer[n] = '\0';
    write_text(buffer);
}

void write_cell(const Entry& entry, const ColumnShape& shape, const Config& settings) {
    char text[24];
    set_colours(entry_name_colour(entry, settings));
    write_name_cell(entry, shape);
    if (shape.layout == 6) return;
    make_size_text(entry, text);
    set_colours(entry_size_colour(entry, settings));
    write_field(text, 6);
    if (shape.layout == 4) return;
    make_attribute_text(entry.attributes, text);
    set_colours(settings.attribute_colour);
    write_field(text, 4);
    if (shape.layout == 3) {
        write_char(' ');
        return;
    }
    make_date_text(entry.date, text);
    set_colours(settings.date_colour);
    write_field(text, 8);
    make_time_text(entry.time, text);
    set_colours(settings.time_colour);
    write_field(text, 5);
}

// Blanks of a cell's width and a separator, for an empty cell of the last row.
void write_filler(int width) {
    char buffer[most_line + 2];
    std::memset(buffer, ' ', width);
    buffer[width] = vertical;
    buffer[width + 1] = '\0';
    write_text(buffer);
}

// The opening, horizontal lines with a junction over or under each
// separator, the closing.
void write_frame(const ColumnShape& shape, bool top, ColourPair colour) {
    const int width = frame_width(shape);
    char line[most_line + 3];
    char* out = line;
    if (top) {
        *out++ = '\n';
        *out++ = '\r';
    }
    // The 2-column bottom line starts with a blank and has one line fewer,
    // so its junction still stands under the separator.
    int lead = !top && shape.layout == 2 ? 1 : 0;
    int step = shape.cell_width + 1;
    for (int column = 1; column <= width; column++) {
        int k = column - lead;
        char c;
        if (k < 1)
            c = ' ';
        else if (k <= 4)
            c = "\xFA \xFA\xFA"[k - 1];
        else if (column > width - 4)
            c = "\xFA\xFA \xFA"[column - (width - 3)];
        else if (column % step == 0)
            c = top ? junction_top : junction_bottom;
        else
            c = horizontal;
        *out++ = c;
    }
    *out = '\0';
    set_colours(colour);
    write_text(line);
    write_line_end();
}

void pause_for_key(ColourPair colour) {
    set_colours(colour);
    write_text("<MORE>");
    move_cursor(cursor_column() - 6, cursor_row());
    get_char();
}

// The page so far, in screen rows as the console moves down: where the
// page and the current row began, and whether it is the first page (the
// one with the header).
struct Page {
    long start;
    long row_start;
    bool first;
};

// Ends a complete row, and pauses when the page is full.
void end_row(Page* page, int screen_rows, const Config& settings) {
    write_line_end();
    long now = rows_advanced();
    if (settings.pause != 0 && page_full(now - page->start, now - page->row_start, screen_rows, page->first) &&
        console_is_interactive()) {
        pause_for_key(settings.info1_colour);
        page->start = now;
        page->first = false;
    }
    page->row_start = now;
}

// The entries of the row that begins at cell i are drawn each from its own
// column, so they are fetched ahead: the records of a row further on, and
// the names of a nearer one, whose records came in by then; both ends of
// each, which may lie in two cache lines. Inlined: as a call of its own the
// compiler takes the fetches for no work and drops them.
[[gnu::always_inline]] inline void fetch_ahead(const Listing& listing, int columns, int32_t i) {
    for (int k = 0; k < columns; k++) {
        const ColumnRange& column = listing.layout.ranges[k];
        int32_t far = column.begin + i / columns + 2 * rows_ahead;
        int32_t near = column.begin + i / columns + rows_ahead;
        if (far < column.end) {
            const Entry* entry = listing.entries.listed[far];
            __builtin_prefetch(entry);
            __builtin_prefetch(reinterpret_cast<const char*>(entry + 1) - 1);
        }
        if (near < column.end) {
            const Entry* entry = listing.entries.listed[near];
            __builtin_prefetch(entry->name);
            __builtin_prefetch(entry->name + entry->name_length);
        }
    }
}

// Closes an incomplete last row with its fillers and its line end.
void close_last_row(int32_t cells, const ColumnShape& shape, ColourPair border) {
    if (cells % shape.count == 0) return;
    int fillers = filler_count(cells, shape);
    if (fillers > 0) set_colours(border);
    for (int k = 0; k < fillers; k++) write_filler(shape.cell_width);
    write_line_end();
}

}  // namespace

PageStart render_columns(const Listing& listing) {
    const ColumnShape& shape = listing.layout.shape;
    const Config& settings = listing.settings;
    if (shape.count == 0) return listing.page;
    const int count = shape.count;
    write_frame(shape, true, settings.border_colour);
    Page page{listing.page.row, rows_advanced(), listing.page.first};
    // Cell i (from 0) is the entry in row i / count of column i % count.
    int32_t i = 0;
    while (i < listing.entries.count) {
        if (i % count == 0) fetch_ahead(listing, count, i);
        const ColumnRange& column = listing.layout.ranges[i % count];
        int32_t position = column.begin + i / count;
        i++;
        if (position >= column.end) break;
        write_cell(*listing.entries.listed[position], shape, settings);
        if (i % count == 0) {
            end_row(&page, listing.screen_rows, settings);
        } else {
            set_colours(settings.border_colour);
            write_char(static_cast<unsigned char>(vertical));
        }
    }
    close_last_row(i, shape, settings.border_colour);
    write_frame(shape, false, settings.border_colour);
    return {page.start, page.first};
}

PageStart page_for_next_listing(PageStart page, int screen_rows, const Config& settings) {
    // The header's empty row, banner, time and path, the top frame line
    // and the first row.
    constexpr long rows_before_a_pause = 6;
    long now = rows_advanced();
    if (settings.pause == 0 || !page_full(now - page.row, rows_before_a_pause, screen_rows, page.first) ||
        !console_is_interactive())
        return page;
    int column = cursor_column();
    pause_for_key(settings.info1_colour);
    // The prompt goes, as the header begins with an empty row.
    write_text("      ");
    move_cursor(column, cursor_row());
    return {now, false};
}

int filler_count(int32_t cells, const ColumnShape& shape) {
    int filled = cells % shape.count;
    return shape.layout == 2 || filled == 0 ? 0 : shape.count - 1 - filled;
}

bool page_full(long used, long row_rows, int rows_of_screen, bool first_page) {
    long limit = first_page ? rows_of_screen - 1 : rows_of_screen - 6;
    return used + row_rows > limit;
}

bool draw_columns(const Listing& listing, PageStart* page) {
    *page = listing.page;
    if (listing.entries.count == 0) {
        set_colours(failure_colours);
        write_text("\n\n\rNo files found.\n\r");
        return false;
    }
    *page = render_columns(listing);
    return true;
}
