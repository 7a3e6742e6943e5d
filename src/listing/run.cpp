// Process entry and the listing run: the settings load, the walk of the
// switches and path arguments, the missing-settings report, the drive check
// and the steps of the run in their fixed order.
#include "listing/run.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "config/settings.h"
#include "listing/header.h"
#include "listing/layout.h"
#include "listing/render.h"
#include "listing/scan.h"
#include "listing/switches.h"
#include "platform/console/console.h"
#include "platform/files/files.h"
#include "platform/process/memory.h"
#include "platform/text/ascii.h"

namespace {

bool ends_with(const std::string& text, char c) { return !text.empty() && text.back() == c; }

bool is_separator(char c) { return c == '\\' || c == '/'; }

// A drive is the first two characters when the second is a colon; a colon
// anywhere else is part of a name.
bool has_drive(const std::string& text) { return text.size() >= 2 && text[1] == ':'; }

// The separator a completion appends: the one the text uses last, '\\'
// when it has none, so a path typed with '/' stays all '/'.
char separator_of(const std::string& text) {
    size_t last = text.find_last_of("\\/");
    return last == std::string::npos ? '\\' : text[last];
}

// The completion of a path argument: an existing directory lists what is
// in it, whatever dots or wildcards its name holds; any other path with a
// dot is a pattern as it stands; the rest is a directory or a name without
// extension, completed to its "*.*".
void complete_pattern(std::string* pattern) {
    bool directory = is_directory(pattern->c_str());
    if (!directory && pattern->find('.') != std::string::npos) return;
    bool drive_only = has_drive(*pattern) && pattern->size() == 2;
    char last = pattern->back();
    if (!is_separator(last) && !drive_only && (directory || last != '*')) *pattern += separator_of(*pattern);
    if (!ends_with(*pattern, '*')) *pattern += '*';
    *pattern += ".*";
}

}  // namespace

bool is_switch_argument(const char* argument) {
    if (argument[0] == '-') return true;
    if (argument[0] != '/') return false;
    // Plainly an absolute path: a second separator, or a name that exists
    // ("/", "/tmp" and "/home" would otherwise be switches).
    for (const char* p = argument + 1; *p; p++) {
        if (is_separator(*p)) return false;
    }
    return !path_exists(argument);
}

void apply_path_argument(const char* text, ListedPath* path) {
    std::string& pattern = path->file_spec;
    pattern = text;
    if (pattern.empty()) {
        // No last character to complete: the current directory, as with no
        // path argument at all, shown by its absolute path and read as ".".
        path->drive = current_disk();
        pattern = current_directory();
        if (!ends_with(pattern, '\\')) pattern += '\\';
        pattern += "*.*";
        path->pattern_read = "*.*";
        return;
    }
    if (has_drive(pattern)) {
        // The byte taken as unsigned, so a byte of 128 and up is a drive
        // above Z, never a negative one.
        path->drive = static_cast<unsigned char>(ascii_upper(pattern[0])) - 'A';
    } else {
        path->drive = current_disk();
    }
    complete_pattern(&pattern);
    path->pattern_read = pattern;
}

bool read_drive_info(int drive, const std::string& pattern, DriveFigures* figures) {
    DiskInfo info;
    disk_free(drive, &info, pattern.c_str());
    if (info.sectors_per_unit == -1) return false;
    figures->sector_size = static_cast<int32_t>(info.bytes_per_sector);
    // The unit's bytes fit 64 bits (a sector count of a unit times a sector
    // size); the products with the unit counts may not.
    DriveBytes unit_bytes = static_cast<DriveBytes>(info.sectors_per_unit) * info.bytes_per_sector;
    figures->free_bytes = info.available_units * unit_bytes;
    figures->total_bytes = info.total_units * unit_bytes;
    return true;
}

void run_listing(Listing* listing) {
    const ListedPath& path = listing->path;
    DriveFigures& figures = listing->drive_figures;
    if (path.drive < 0 || path.drive > 25 || !read_drive_info(path.drive, path.pattern_read, &figures) ||
        figures.total_bytes == 0) {
        end_with_failure("Invalid drive, so there.\n\r");
    }
    listing->width = output_width();
    listing->screen_rows = query_screen();
    if (config.clear_screen == 1) clear_window();
    listing->entries = scan_directory(path.pattern_read, figures.sector_size);
    listing->columns = layout_columns(listing->entries.count, listing->width);
    listing->rows_before_listing = rows_advanced();
    // No row of the header or of the columns wraps: on a terminal narrower
    // than the width laid out for, what lies beyond its edge is left out.
    // The summary fits the screen by itself.
    clip_output(std::min(listing->width, query_screen_width()));
    draw_header(path, frame_width(listing_shape(*listing, config.columns)), listing->width);
    draw_columns(*listing);
    clip_output(0);
    draw_summary(*listing);
    end_process(0);
}

namespace {

[[noreturn]] void walk_and_run(int argc, char** argv) {
    bool no_settings = load_settings() == 1;
    Listing listing;
    bool any_path = false;
    bool switches_ended = false;  // by "--": every later argument is a path
    for (int k = 1; k < argc; k++) {
        const char* argument = argv[k];
        if (!switches_ended && std::strcmp(argument, "--") == 0) {
            switches_ended = true;
        } else if (!switches_ended && is_switch_argument(argument)) {
            apply_switches(argument);
        } else {
            apply_path_argument(argument, &listing.path);
            any_path = true;
        }
    }
    if (no_settings) {
        end_with_failure(
            "\n\rCannot open QLST.CFG. This file must be in the path or"
            "\n\r the current directory. Type QLST /k to create one.\n\r");
    }
    if (!any_path) apply_path_argument("", &listing.path);
    run_listing(&listing);
}

// The end of the run when memory runs out, from wherever the allocation
// failed. Nothing on this path allocates: the console's output buffer and
// the presenter of standard error were made when it was set up. Without a
// console the text goes out plain.
[[noreturn]] void out_of_memory() { end_with_failure("\n\rOut of memory.\n\r"); }

}  // namespace

void process_entry(int argc, char** argv) {
    memory_setup(out_of_memory);
    try {
        console_init();
        walk_and_run(argc, argv);
    } catch (const std::bad_alloc&) {
        out_of_memory();
    }
}
