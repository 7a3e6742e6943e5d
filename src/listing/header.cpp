// The header above the columns (banner, time, date, path, volume label) and
// the summary below them (counts, totals, drive space), with the number
// and time formatting they use.
#include "listing/header.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "config/screen.h"
#include "platform/clock/clock.h"
#include "platform/console/console.h"
#include "platform/files/files.h"

namespace {

const char* const month_names[12] = {
    "  January", " February", "    March", "    April", "      May", "     June",
    "     July", "   August", "September", "  October", " November", " December",
};

// The last column of the header: the frame's, or that of 80 columns when
// no frame is drawn; at least 39, room for the time beside the date and
// for some of the path beside the volume label.
int header_end(int frame, int width) {
    constexpr int narrowest = least_output_width - 1;
    return std::max(frame > 0 ? frame : std::min(width - 1, 79), narrowest);
}

// Where the header's parts stand before its end, as at 80 columns (end 79):
// the banner is led by 7 blanks, the date starts at column 62, the
// volume label at column 59.
constexpr int banner_width = 63;
constexpr int date_from_end = 17;
constexpr int volume_from_end = 20;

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

void print_time(ColourPair colour) {
    set_colours(colour);
    int hour, minute, second, hundredths;
    get_time(&hour, &minute, &second, &hundredths);
    write_text(time_text(hour, minute, second).c_str());
}

void print_date(ColourPair colour) {
    int year, month, day;
    get_date(&year, &month, &day);
    set_colours(colour);
    if (month >= 1 && month <= 12) write_text(month_names[month - 1]);
    write_formatted(" %i, %i", day, year);
}

void write_path_text(const std::string& text, size_t room, TextCut cut) {
    // In its own characters, '?' for every control, so no byte of a path
    // typed by the user can act on the terminal; cut in one column less
    // than its room, so that a blank parts it from what follows.
    if (room < 2 && file_text_columns(text.data(), text.size()) > room) return;
    write_file_text(text.data(), text.size(), {room, room - 1, cut});
}

void draw_header(const ListedPath& path, const Config& settings, int frame, int width) {
    const int end = header_end(frame, width);
    std::string title = std::string("Qubelist for OS/2 v") + version_text + " by Mossgrave Softworks";
    std::string lead = "\n\r" + std::string(static_cast<size_t>(std::max(end - banner_width - 1, 0) / 2), ' ');
    write_framed(lead.c_str(), colours::magenta, title.c_str());
    write_line_end();
    print_time(settings.info1_colour);
    move_cursor(end - date_from_end, cursor_row());
    print_date(settings.info1_colour);
    set_colours(settings.info1_colour);
    write_line_end();
    write_text("Path: ");
    set_colours(settings.info2_colour);
    const int volume = end - volume_from_end;
    // A listing that several arguments share keeps its directory and first
    // names in sight; any other path, the pattern it ends in.
    write_path_text(path_line_text(path), static_cast<size_t>(volume - cursor_column()),
                    path.terms.size() > 1 ? TextCut::keep_start : TextCut::keep_end);
    move_cursor(volume, cursor_row());
    set_colours(settings.info1_colour);
    write_text("Volume: ");
}

std::string path_line_text(const ListedPath& path) {
    const std::string& shown = path.file_spec;
    if (shown.size() >= 2 && shown[1] == ':') return shown;
    std::string text{static_cast<char>('A' + path.drive), ':'};
    return text + shown;
}

std::vector<std::pair<size_t, size_t>> summary_rows(const std::string& text, int width) {
    // A row may not reach the last column: the cursor would move on by itself.
    size_t fits = width > 1 ? static_cast<size_t>(width - 1) : 1;
    size_t size = text.size();
    if (size <= fits) return {{0, size}};
    std::vector<std::pair<size_t, size_t>> rows;
    size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) begin = size;
    while (size - begin > fits) {
        // The last blank with at most fits characters before it, else the
        // first one after them (a word longer than a row wraps whole).
        size_t blank = text.rfind(' ', begin + fits);
        if (blank == std::string::npos || blank <= begin) blank = text.find(' ', begin + fits);
        if (blank == std::string::npos) break;
        rows.emplace_back(begin, blank);
        begin = text.find_first_not_of(' ', blank);
        if (begin == std::string::npos) begin = size;
    }
    rows.emplace_back(begin, size);
    return rows;
}

namespace {

struct SummaryPiece {
    ColourPair colour;
    std::string text;
};

// One line of the summary, each piece in its colours, laid out by
// summary_rows for the width, then its line end.
void write_summary_line(const std::vector<SummaryPiece>& pieces, int width) {
    std::string text;
    for (const SummaryPiece& piece : pieces) text += piece.text;
    std::vector<std::pair<size_t, size_t>> rows = summary_rows(text, width);
    for (size_t r = 0; r < rows.size(); r++) {
        if (r > 0) write_text("\n\r");
        size_t start = 0;  // of the piece in text
        for (const SummaryPiece& piece : pieces) {
            size_t end = start + piece.text.size();
            size_t from = std::max(start, rows[r].first);
            size_t to = std::min(end, rows[r].second);
            if (from < to) {
                set_colours(piece.colour);
                write_text(text.substr(from, to - from).c_str());
            }
            start = end;
        }
    }
    write_text("\n\r");
}

}  // namespace

void draw_summary(const Listing& listing) {
    const Config& settings = listing.settings;
    bool commas = settings.commas != 0;
    auto number = [commas](float value) { return number_text(value, commas); };
    char count[24];
    const ListedEntries& entries = listing.entries;
    std::snprintf(count, sizeof count, "     %3i", entries.count);
    const ColourPair info1 = settings.info1_colour;
    const ColourPair info2 = settings.info2_colour;
    const int width = std::min(listing.width, query_screen_width());
    write_summary_line(
        {
            {info2, count},
            {info1, " files totalling "},
            {info2, number(entries.total_bytes)},
            {info1, " bytes using "},
            {info2, number(entries.allocated_bytes)},
            {info1, " bytes of disk space."},
        },
        width);
    write_summary_line(
        {
            {info1, "      "},
            {info2, number(static_cast<float>(listing.drive_figures.free_bytes))},
            {info1, " bytes available out of "},
            {info2, number(static_cast<float>(listing.drive_figures.total_bytes))},
            {info1, " total bytes on drive "},
            {info2, std::string{static_cast<char>('A' + listing.path.drive), ':'}},
        },
        width);
    set_text_colour(colours::light_grey);
    set_text_background(colours::black);
}
