// The header above the columns (banner, time, date, path, volume label) and
// the summary below them (counts, totals, drive space), with the number
// and time formatting they use.
#include "listing/header.h"

#include <cstdio>
#include <cstring>

#include "config/settings.h"
#include "listing/entry.h"
#include "listing/run.h"
#include "platform/console.h"
#include "platform/files.h"

namespace {

const char* const month_names[12] = {
    "  January", " February", "    March", "    April", "      May", "     June",
    "     July", "   August", "September", "  October", " November", " December",
};

// Writes bytes read as UTF-8 in code page 437, with '?' for every control
// and every character that cannot be shown, so no byte of a path typed by
// the user can act on the terminal. The conversion takes at most 255
// characters at a time, so a long text goes in pieces that never split a
// UTF-8 sequence.
void write_shown(const std::string& bytes) {
    constexpr size_t piece = 200;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = start + piece;
        if (end >= bytes.size()) {
            end = bytes.size();
        } else {
            size_t cut = end;
            while (cut > start && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80) cut--;
            if (cut > start) end = cut;
        }
        write_text(name_to_cp437(bytes.data() + start, end - start).c_str());
        start = end;
    }
}

}  // namespace

std::string time_text(int hour, int minute, int second) {
    int shown = hour == 0 ? 12 : hour > 12 ? hour - 12 : hour;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d%s", shown, minute, second, hour < 12 ? "am" : "pm");
    return buffer;
}

std::string number_text(float value, bool commas) {
    char digits[64];
    std::snprintf(digits, sizeof digits, "%0.0f", static_cast<double>(value));
    if (!commas) return digits;
    // A minus sign stands outside the groups.
    const char* p = digits;
    std::string out;
    if (*p == '-') out += *p++;
    size_t count = std::strlen(p);
    for (size_t k = 0; k < count; k++) {
        out += p[k];
        size_t behind = count - 1 - k;
        if (behind > 0 && behind % 3 == 0) out += ',';
    }
    return out;
}

void print_time() {
    set_colours(config.info1_colour);
    int hour, minute, second, hundredths;
    get_time(&hour, &minute, &second, &hundredths);
    write_text(time_text(hour, minute, second).c_str());
}

void print_date() {
    int year, month, day;
    get_date(&year, &month, &day);
    set_colours(config.info1_colour);
    if (month >= 1 && month <= 12) write_text(month_names[month - 1]);
    write_formatted(" %i, %i", day, year);
}

void print_number(float value) { write_text(number_text(value, config.commas != 0).c_str()); }

void draw_header() {
    set_text_colour(1);
    write_text("\n\r       \xFA \xFA\xFA\xC4\xC4[ ");
    set_text_colour(5);
    write_formatted("Qubelist for OS/2 v%s by Mossgrave Softworks", version_text);
    set_text_colour(1);
    write_text(" ]\xC4\xC4\xFA\xFA \xFA\n\r");
    print_time();
    move_cursor(62, cursor_row());
    print_date();
    set_colours(config.info1_colour);
    write_text("\n\rPath: ");
    set_colours(config.info2_colour);
    if (file_spec.size() < 2 || file_spec[1] != ':') {
        write_char('A' + drive);
        write_char(':');
    }
    write_shown(file_spec);
    move_cursor(59, cursor_row());
    set_colours(config.info1_colour);
    write_text("Volume: ");
}

void draw_summary() {
    set_colours(config.info2_colour);
    write_formatted("     %3i", entry_count);
    set_colours(config.info1_colour);
    write_text(" files totalling ");
    set_colours(config.info2_colour);
    print_number(total_bytes);
    set_colours(config.info1_colour);
    write_text(" bytes using ");
    set_colours(config.info2_colour);
    print_number(allocated_bytes);
    set_colours(config.info1_colour);
    write_text(" bytes of disk space.\n\r      ");
    set_colours(config.info2_colour);
    print_number(static_cast<float>(drive_free_bytes));
    set_colours(config.info1_colour);
    write_text(" bytes available out of ");
    set_colours(config.info2_colour);
    print_number(static_cast<float>(drive_total_bytes));
    set_colours(config.info1_colour);
    write_text(" total bytes on drive ");
    set_colours(config.info2_colour);
    write_formatted("%c:\n\r", 'A' + drive);
    set_text_colour(7);
    set_text_background(0);
}
