// Process entry and the listing run: the settings load, the walk of the
// switches and path arguments, the missing-settings report, the listings
// of the path arguments, the drive check and the steps of each listing in
// their fixed order.
#include "listing/run.h"

#include <algorithm>
#include <map>
#include <new>
#include <optional>
#include <string_view>
#include <tuple>
#include <unordered_set>

#include "config/menu.h"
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

// The completion of a path that names a directory, or a name without
// extension, to its "*.*": the separator it uses, unless it ends in one or
// is a drive alone, or (not a directory that exists) ends in a wildcard.
void complete_as_directory(std::string* pattern, bool directory) {
    bool drive_only = has_drive(*pattern) && pattern->size() == 2;
    char last = pattern->back();
    if (!is_separator(last) && !drive_only && (directory || last != '*')) *pattern += separator_of(*pattern);
    if (!ends_with(*pattern, '*')) *pattern += '*';
    *pattern += ".*";
}

// Which listing an argument goes to: a directory listed whole, or the one
// whose entries the argument looks for; a directory by its identity, or,
// when it cannot be looked at, by its text as typed.
struct ListingKey {
    bool whole;
    bool identified;
    DirectoryId id;
    std::string text;
    bool operator<(const ListingKey& other) const {
        return std::tie(whole, identified, id.device, id.inode, text) <
               std::tie(other.whole, other.identified, other.id.device, other.id.inode, other.text);
    }
};

// What an argument of a listing looks for: its last component, a name or a
// pattern.
struct LookedFor {
    size_t listing;
    bool is_name;
    std::string_view name;
    bool operator==(const LookedFor&) const = default;
};
struct LookedForHash {
    size_t operator()(const LookedFor& looked) const {
        return std::hash<std::string_view>{}(looked.name) ^ (looked.listing * 2 + looked.is_name);
    }
};

void complete_path_argument(const char* text, PathKind kind, ListedPath* path) {
    std::string& pattern = path->file_spec;
    pattern = text;
    path->terms.assign(1, SearchTerm{});
    SearchTerm& term = path->terms[0];
    path->whole_directory = true;
    if (pattern.empty()) {
        // No last character to complete: the current directory, as with no
        // path argument at all, shown by its absolute path and read as ".".
        path->drive = current_disk();
        pattern = current_directory();
        if (!ends_with(pattern, '\\')) pattern += '\\';
        pattern += "*.*";
        term.pattern = "*.*";
        return;
    }
    if (has_drive(pattern)) {
        // The byte taken as unsigned, so a byte of 128 and up is a drive
        // above Z, never a negative one.
        path->drive = static_cast<unsigned char>(ascii_upper(pattern[0])) - 'A';
    } else {
        path->drive = current_disk();
    }
    // An existing directory lists what is in it, whatever dots or wildcards
    // its name holds; any other existing entry lists itself, dot or no dot;
    // of the rest, a path with a dot is a pattern as it stands, one without
    // a directory or a name without extension.
    path->whole_directory = kind == PathKind::directory;
    term.is_name = kind == PathKind::entry;
    if (kind == PathKind::directory || (kind == PathKind::missing && pattern.find('.') == std::string::npos)) {
        complete_as_directory(&pattern, kind == PathKind::directory);
    }
    term.pattern = pattern;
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

std::vector<ListedPath> path_arguments_of(const std::vector<const char*>& texts) {
    std::vector<PathKind> kinds(texts.size());
    path_kinds(texts.data(), texts.size(), kinds.data());
    std::vector<ListedPath> paths(texts.size());
    for (size_t k = 0; k < texts.size(); k++) complete_path_argument(texts[k], kinds[k], &paths[k]);
    return paths;
}

std::vector<ListedPath> listings_of(std::vector<ListedPath> arguments) {
    // First the listing of each argument (none for one that adds nothing),
    // then the listings made of them, so that the texts looked at stay
    // where they are meanwhile.
    std::vector<size_t> listing_of(arguments.size());
    constexpr size_t adds_nothing = SIZE_MAX;
    size_t listings_made = 0;
    {
        std::map<ListingKey, size_t> listings;
        // The directories by their text, each looked at once however many
        // names a shell hands over in it.
        std::map<std::string, std::optional<DirectoryId>, std::less<>> directories;
        // The last components each listing looks for already.
        std::unordered_set<LookedFor, LookedForHash> looked_for(arguments.size());
        std::string_view last_directory;
        size_t last_shared = adds_nothing;
        for (size_t k = 0; k < arguments.size(); k++) {
            const ListedPath& argument = arguments[k];
            const SearchTerm& term = argument.terms[0];
            size_t name_at = name_start(term.pattern);
            std::string_view directory(term.pattern.data(), name_at);
            size_t listing = argument.whole_directory || directory != last_directory ? adds_nothing : last_shared;
            if (listing == adds_nothing) {
                auto known = directories.find(directory);
                if (known == directories.end()) {
                    DirectoryId id;
                    bool found = search_directory_id(term.pattern.c_str(), &id);
                    known = directories.emplace(directory, found ? std::optional(id) : std::nullopt).first;
                }
                const std::optional<DirectoryId>& id = known->second;
                ListingKey key{argument.whole_directory, id.has_value(), id.value_or(DirectoryId{}),
                               id ? "" : std::string(directory)};
                auto at = listings.find(key);
                if (at == listings.end()) {
                    at = listings.emplace(std::move(key), listings_made++).first;
                } else if (argument.whole_directory) {
                    listing_of[k] = adds_nothing;  // the same directory again
                    continue;
                }
                listing = at->second;
            }
            if (!argument.whole_directory) {
                last_directory = directory;
                last_shared = listing;
            }
            bool added =
                looked_for.insert({listing, term.is_name, std::string_view(term.pattern).substr(name_at)}).second;
            listing_of[k] = added ? listing : adds_nothing;
        }
    }
    std::vector<ListedPath> listings;
    listings.reserve(listings_made);
    for (size_t k = 0; k < arguments.size(); k++) {
        ListedPath& argument = arguments[k];
        if (listing_of[k] == adds_nothing) continue;
        if (listing_of[k] == listings.size()) {
            listings.push_back(std::move(argument));
            continue;
        }
        ListedPath& shared = listings[listing_of[k]];
        shared.file_spec += ' ';
        shared.file_spec.append(argument.file_spec, name_start(argument.file_spec));
        shared.terms.push_back(std::move(argument.terms[0]));
    }
    return listings;
}

bool read_drive_info(int drive, const std::string& pattern, DriveFigures* figures) {
    DiskInfo info;
    disk_free(drive, &info, pattern.c_str());
    if (info.sectors_per_unit == -1) return false;
    // The unit's bytes fit 64 bits (a sector count of a unit times a sector
    // size); the products with the unit counts may not.
    DriveBytes unit_bytes = static_cast<DriveBytes>(info.sectors_per_unit) * info.bytes_per_sector;
    figures->free_bytes = info.available_units * unit_bytes;
    figures->total_bytes = info.total_units * unit_bytes;
    return true;
}

ListingEnd run_listing(Listing* listing) {
    listing->entries = scan_directory(listing->path.terms, listing->settings);
    if (!listing->entries.failure.empty()) {
        std::string message = "Cannot read " + path_line_text(listing->path) + ": " + listing->entries.failure + ".";
        report_failure(message.c_str());
        return ListingEnd::unreadable;
    }
    listing->layout =
        layout_columns(listing->settings, listing->entries.count, listing->entries.widest, listing->width);
    // No row of the header or of the columns wraps: on a terminal narrower
    // than the width laid out for, what lies beyond its edge is left out.
    // The summary fits the screen by itself.
    clip_output(std::min(listing->width, query_screen_width()));
    draw_header(listing->path, listing->settings, frame_width(listing->layout.shape), listing->width);
    PageStart page;
    bool drawn = draw_columns(*listing, &page);
    clip_output(0);
    listing->page = page;
    if (!drawn) return ListingEnd::nothing_found;
    draw_summary(*listing);
    return ListingEnd::listed;
}

RunEnd run_listings(const std::vector<ListedPath>& paths, const Config& settings) {
    std::vector<DriveFigures> figures(paths.size());
    for (size_t k = 0; k < paths.size(); k++) {
        const ListedPath& path = paths[k];
        if (path.drive < 0 || path.drive > 25 || !read_drive_info(path.drive, path.terms[0].pattern, &figures[k]) ||
            figures[k].total_bytes == 0) {
            return RunEnd::invalid_drive;
        }
    }
    int width = output_width();
    int screen_rows = query_screen();
    if (settings.clear_screen == 1) clear_window();
    PageStart page{rows_advanced(), true};
    RunEnd end = RunEnd::done;
    for (size_t k = 0; k < paths.size(); k++) {
        Listing listing;
        listing.settings = settings;
        listing.path = paths[k];
        listing.drive_figures = figures[k];
        listing.width = width;
        listing.screen_rows = screen_rows;
        listing.page = k == 0 ? page : page_for_next_listing(page, screen_rows, settings);
        if (run_listing(&listing) == ListingEnd::unreadable) end = RunEnd::listing_failed;
        page = listing.page;
    }
    return end;
}

namespace {

RunEnd walk_and_run(int argc, char** argv) {
    LoadedSettings loaded = load_settings();
    // The run's settings: those loaded, as its switches change them.
    Config settings = loaded.values;
    std::vector<const char*> path_arguments;
    bool switches_ended = false;  // by "--": every later argument is a path
    for (int k = 1; k < argc; k++) {
        const char* argument = argv[k];
        if (switches_ended || !is_switch_argument(argument)) {
            path_arguments.push_back(argument);
            continue;
        }
        switch (apply_switches(argument, &settings)) {
        case SwitchOutcome::go_on: break;
        case SwitchOutcome::end_of_switches: switches_ended = true; break;
        case SwitchOutcome::help: show_help(); return RunEnd::done;
        case SwitchOutcome::version: show_version(); return RunEnd::done;
        case SwitchOutcome::configuration: return run_configuration();
        case SwitchOutcome::invalid: return RunEnd::invalid_switch;
        }
    }
    if (!loaded.found()) return RunEnd::no_settings_file;
    // No path argument lists the current directory; among several, an
    // empty one is "." (alone it is shown by its absolute path, as none).
    if (path_arguments.empty()) path_arguments.push_back("");
    if (path_arguments.size() > 1) {
        for (const char*& text : path_arguments) text = text[0] == '\0' ? "." : text;
    }
    return run_listings(listings_of(path_arguments_of(path_arguments)), settings);
}

// The end of the run when memory runs out, from wherever the allocation
// failed. Nothing on this path allocates: the console's output buffer and
// the presenter of standard error were made when it was set up. Without a
// console the text goes out plain.
[[noreturn]] void out_of_memory() { end_run(RunEnd::out_of_memory); }

}  // namespace

void process_entry(int argc, char** argv) {
    memory_setup(out_of_memory);
    try {
        console_init();
        end_run(walk_and_run(argc, argv));
    } catch (const std::bad_alloc&) {
        out_of_memory();
    }
}
