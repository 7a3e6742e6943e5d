// Process entry and the listing run: the settings load, the walk of the
// switches and path arguments, the missing-settings report, the drive check
// and the steps of the run in their fixed order.
#include "listing/run.h"

#include <cstring>
#include <new>

#include "config/menu.h"
#include "config/screen.h"
#include "config/settings.h"
#include "listing/header.h"
#include "listing/layout.h"
#include "listing/render.h"
#include "listing/scan.h"
#include "listing/state.h"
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

void show_version() { write_formatted("qlst %s\n\r", version_text); }

constexpr const char* invalid_switch = "\n\rInvalid switch, so there.\n\r";

// --color's WHEN; any other is an invalid switch.
void choose_colour(const char* when) {
    static const struct {
        const char* name;
        ColourChoice choice;
    } choices[] = {{"always", ColourChoice::always}, {"never", ColourChoice::never}, {"auto", ColourChoice::automatic}};
    for (const auto& choice : choices) {
        if (std::strcmp(when, choice.name) == 0) {
            console_choose_colour(choice.choice);
            return;
        }
    }
    end_with_failure(invalid_switch);
}

}  // namespace

void toggle_flag(int* flag) { *flag = *flag != 0 ? 0 : 1; }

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

void apply_switches(const char* text) {
    if (std::strcmp(text, "--help") == 0) {
        show_help();
        end_process(0);
    }
    if (std::strcmp(text, "--version") == 0) {
        show_version();
        end_process(0);
    }
    if (std::strncmp(text, "--color", 7) == 0 && (text[7] == '\0' || text[7] == '=')) {
        choose_colour(text[7] == '=' ? text + 8 : "always");
        return;
    }
    size_t length = std::strlen(text);
    for (size_t k = 1; k < length; k++) {
        switch (text[k]) {
        case ',': toggle_flag(&config.commas); break;
        case '2':
        case '3':
        case '4':
        case '6':
            config.columns = text[k] - '0';
            config.auto_columns = 0;
            break;
        case '?':
        case 'H':
        case 'h': show_help(); end_process(0);
        case 'A':
        case 'a': toggle_flag(&config.auto_columns); break;
        case 'C':
        case 'c': config.clear_screen = 1; break;
        case 'K':
        case 'k': run_configuration();
        case 'N':
        case 'n': config.sort_method = sort_by_name; break;
        case 'P':
        case 'p': toggle_flag(&config.pause); break;
        case 'S':
        case 's': config.sort_method = sort_none; break;
        case 'X':
        case 'x': config.sort_method = sort_by_extension; break;
        case 'Z':
        case 'z': config.sort_method = sort_by_size; break;
        default: end_with_failure(invalid_switch);
        }
    }
}

void apply_path_argument(const char* text) {
    file_spec = text;
    if (file_spec.empty()) {
        // No last character to complete: the current directory, as with no
        // path argument at all, shown by its absolute path and read as ".".
        drive = current_disk();
        file_spec = current_directory();
        if (!ends_with(file_spec, '\\')) file_spec += '\\';
        file_spec += "*.*";
        mark_current_directory_spec();
        return;
    }
    if (has_drive(file_spec)) {
        // The byte taken as unsigned, so a byte of 128 and up is a drive
        // above Z, never a negative one.
        drive = static_cast<unsigned char>(ascii_upper(file_spec[0])) - 'A';
    } else {
        drive = current_disk();
    }
    // An existing directory lists what is in it, whatever dots or
    // wildcards its name holds; any other path with a dot is a pattern.
    bool directory = is_directory(file_spec.c_str());
    if (!directory && file_spec.find('.') != std::string::npos) return;
    bool drive_only = has_drive(file_spec) && file_spec.size() == 2;
    char last = file_spec.back();
    if (!is_separator(last) && !drive_only && (directory || last != '*')) file_spec += separator_of(file_spec);
    if (!ends_with(file_spec, '*')) file_spec += '*';
    file_spec += ".*";
}

void show_help() {
    std::string title = std::string("Qubelist for OS/2 v") + version_text + " by Oswin Tarrabee";
    write_framed("\n\r         ", colours::magenta, title.c_str());
    write_framed("\n\r", colours::dark_grey, "Copyright (c) the qlst developers; free to use, copy and change");
    write_text("\r\n");
    set_text_colour(colours::light_grey);
    static const char* const lines[] = {
        "\n\rQubelist is a replacement for OS/2's lame DIR command.",
        "\n\n\rSYNTAX:  QLST [switches] [path]",
        "\n\rWhere:",
        "\n\r  [path]     : Path to display (optional).",
        "\n\r  /?         : This help screen.",
        "\n\r  /2,3,4,6   : Display listing in 2,3,4, or 6 columns.",
        "\n\r  /A         : Autodetect the number of columns",
        "\n\r  /C         : Clear screen before display.",
        "\n\r  /K         : Full screen configuration",
        "\n\r  /P         : Toggle pausing for each screenful.",
        "\n\r  /N,X,S     : Sort by Name, eXtension, or no Sort.",
        "\n\r  /,         : Toggle display totals with commas.",
        "\n\r\n  Switches may be combined, or specified seperately.",
        "\n\r  Examples:  QLst /n /3 D:\\",
        "\n\r             QLst /nc3 C:\\*.exe",
        "\n\r",
    };
    for (const char* line : lines) write_formatted("%s", line);
}

bool read_drive_info(int drive_number) {
    DiskInfo info;
    disk_free(drive_number + 1, &info, scan_pattern().c_str());
    if (info.sectors_per_unit == -1) return false;
    sector_size = static_cast<int32_t>(info.bytes_per_sector);
    uint64_t unit_bytes = static_cast<uint64_t>(info.sectors_per_unit) * static_cast<uint64_t>(info.bytes_per_sector);
    drive_free_bytes = static_cast<uint64_t>(info.available_units) * unit_bytes;
    drive_total_bytes = static_cast<uint64_t>(info.total_units) * unit_bytes;
    return true;
}

void run_listing() {
    if (drive < 0 || drive > 25 || !read_drive_info(drive) || drive_total_bytes == 0) {
        end_with_failure("Invalid drive, so there.\n\r");
    }
    screen_rows = query_screen();
    if (config.clear_screen == 1) clear_window();
    scan_directory();
    layout_columns();
    rows_before_listing = rows_advanced();
    draw_header();
    draw_columns();
    draw_summary();
    end_process(0);
}

namespace {

[[noreturn]] void walk_and_run(int argc, char** argv) {
    drive = no_drive;
    bool no_settings = load_settings() == 1;
    bool switches_ended = false;  // by "--": every later argument is a path
    for (int k = 1; k < argc; k++) {
        const char* argument = argv[k];
        if (!switches_ended && std::strcmp(argument, "--") == 0) {
            switches_ended = true;
        } else if (!switches_ended && is_switch_argument(argument)) {
            apply_switches(argument);
        } else {
            apply_path_argument(argument);
        }
    }
    if (no_settings) {
        end_with_failure(
            "\n\rCannot open QLST.CFG. This file must be in the path or"
            "\n\r the current directory. Type QLST /k to create one.\n\r");
    }
    if (drive == no_drive) apply_path_argument("");
    run_listing();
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
