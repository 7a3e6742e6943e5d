// Any argument lists (the input split at zero bytes) walked as the process
// entry walks them, with the end of the process caught: each end has status
// 0 or 1 and comes exactly where a switch letter (or --help, --version)
// calls for it; each switch changes the settings it names (--color and
// --width none of them: --width=N sets the output's width, N 40 to 1000,
// any other N an invalid switch); "--" makes every later argument a path;
// each path argument sets the drive by the colon rule and a pattern of the
// argument and at most four characters (none for an existing entry that is not a directory,
// which is a name); the listings of the path arguments hold their terms,
// each at most once.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "config/settings.h"
#include "fuzz_support.h"
#include "listing/run.h"
#include "listing/state.h"
#include "listing/switches.h"
#include "platform/console/console.h"
#include "platform/files/files.h"

namespace {

// The fields switches change, as a model of what each letter does.
struct Switched {
    int columns, auto_columns, commas, clear_screen, sort_method, pause;
    bool operator==(const Switched&) const = default;
};

Switched switched_now() {
    return {config.columns, config.auto_columns, config.commas, config.clear_screen, config.sort_method, config.pause};
}

int toggled(int flag) { return flag != 0 ? 0 : 1; }

// Applies one letter to the model; returns the exit status it ends the
// process with, or -1 when the walk goes on. The letters and their effects
// are the model's own, as the command line is documented, not taken from
// the parser's tables: so a letter that a table lacks, holds too many or
// gives a wrong effect shows as a difference, where a model fed the
// tables' letters would agree with any table.
int model_letter(Switched* s, char c) {
    switch (c) {
    case ',': s->commas = toggled(s->commas); return -1;
    case '2':
    case '3':
    case '4':
    case '6':
        s->columns = c - '0';
        s->auto_columns = 0;
        return -1;
    case '?':
    case 'H':
    case 'h': return 0;  // help
    case 'A':
    case 'a': s->auto_columns = toggled(s->auto_columns); return -1;
    case 'C':
    case 'c': s->clear_screen = 1; return -1;
    case 'K':
    case 'k': return 1;  // configuration, which needs a terminal
    case 'N':
    case 'n': s->sort_method = 1; return -1;
    case 'P':
    case 'p': s->pause = toggled(s->pause); return -1;
    case 'S':
    case 's': s->sort_method = 0; return -1;
    case 'X':
    case 'x': s->sort_method = 2; return -1;
    case 'Z':
    case 'z': s->sort_method = 3; return -1;
    default: return 1;  // invalid switch
    }
}

bool output_holds(const char* text) { return console_output_bytes().find(text) != std::string::npos; }

// The width that --width=N asks for as it is documented, 0 for none: N in
// decimal digits alone, from 40 to 1000 (leading zeros allowed).
int model_width(const std::string& n) {
    if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos) return 0;
    std::string digits = n.substr(std::min(n.find_first_not_of('0'), n.size()));
    if (digits.size() > 4) return 0;
    int width = digits.empty() ? 0 : std::stoi(digits);
    return width >= 40 && width <= 1000 ? width : 0;
}

void check_end(int expected, char letter, const ProcessEnd& end) {
    FUZZ_CHECK(end.status == 0 || end.status == 1);
    FUZZ_CHECK(end.status == expected);
    if (letter == '?' || letter == 'H' || letter == 'h') {
        FUZZ_CHECK(output_holds("SYNTAX:  QLST [switches] [path]"));
    } else if (letter == 'K' || letter == 'k') {
        FUZZ_CHECK(output_holds("Configuration needs a terminal."));
    } else {
        FUZZ_CHECK(output_holds("Invalid switch, so there."));
    }
}

// Returns false when the switch argument ended the process.
bool walk_switches(const std::string& argument) {
    Switched model = switched_now();
    int expected = -1;
    char letter = 0;
    if (argument == "--help" || argument == "--version") {
        try {
            apply_switches(argument.c_str());
        } catch (const ProcessEnd& end) {
            FUZZ_CHECK(end.status == 0);
            FUZZ_CHECK(output_holds(argument == "--help" ? "SYNTAX:  QLST [switches] [path]" : "qlst 0.81"));
            FUZZ_CHECK(switched_now() == model);
            return false;
        }
        FUZZ_CHECK(false);
    }
    if (argument == "--color" || argument == "--color=always" || argument == "--color=never" ||
        argument == "--color=auto") {
        apply_switches(argument.c_str());
        FUZZ_CHECK(switched_now() == model);
        return true;
    }
    if (argument.compare(0, 8, "--width=") == 0) {
        int width = model_width(argument.substr(8));
        try {
            apply_switches(argument.c_str());
        } catch (const ProcessEnd& end) {
            FUZZ_CHECK(width == 0 && end.status == 1 && output_holds("Invalid switch, so there."));
            FUZZ_CHECK(switched_now() == model);
            return false;
        }
        FUZZ_CHECK(width != 0 && output_width() == width);
        FUZZ_CHECK(switched_now() == model);
        return true;
    }
    for (size_t k = 1; k < argument.size() && expected < 0; k++) {
        letter = argument[k];
        expected = model_letter(&model, letter);
    }
    try {
        apply_switches(argument.c_str());
    } catch (const ProcessEnd& end) {
        FUZZ_CHECK(expected >= 0);
        check_end(expected, letter, end);
        FUZZ_CHECK(switched_now() == model);  // the letters before it took effect
        return false;
    }
    FUZZ_CHECK(expected < 0);
    FUZZ_CHECK(switched_now() == model);
    return true;
}

bool ends_with(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

void walk_path(const std::string& argument, ListedPath* path) {
    apply_path_argument(argument.c_str(), path);
    const std::string& file_spec = path->file_spec;
    if (argument.empty()) {
        // The current directory, completed, and read below ".".
        std::string directory = current_directory();
        FUZZ_CHECK(path->drive == current_disk());
        FUZZ_CHECK(file_spec.compare(0, directory.size(), directory) == 0);
        FUZZ_CHECK(file_spec.size() <= directory.size() + 4);
        FUZZ_CHECK(ends_with(file_spec, "\\*.*"));
        FUZZ_CHECK(path->terms.size() == 1 && path->terms[0].pattern == "*.*" && path->whole_directory);
        return;
    }
    if (argument.size() >= 2 && argument[1] == ':') {
        FUZZ_CHECK(path->drive == std::toupper(static_cast<unsigned char>(argument[0])) - 'A');
    } else {
        FUZZ_CHECK(path->drive == current_disk());
    }
    FUZZ_CHECK(path->terms.size() == 1 && path->terms[0].pattern == file_spec);
    FUZZ_CHECK(file_spec.compare(0, argument.size(), argument) == 0);
    std::string added = file_spec.substr(argument.size());
    FUZZ_CHECK(added.size() <= 4);
    PathKind kind = path_kind(argument.c_str());
    bool directory = kind == PathKind::directory;
    FUZZ_CHECK(path->whole_directory == directory);
    FUZZ_CHECK(path->terms[0].is_name == (kind == PathKind::entry));  // an existing entry lists itself
    if (kind == PathKind::entry || (!directory && argument.find('.') != std::string::npos)) {
        FUZZ_CHECK(added.empty());
    } else {
        FUZZ_CHECK(!directory || added != ".*");  // an existing directory lists what is in it
        FUZZ_CHECK(added == "\\*.*" || added == "/*.*" || added == "*.*" || added == ".*");
        // A separator added is the one the argument uses last.
        size_t last = argument.find_last_of("\\/");
        if (added.size() == 4) FUZZ_CHECK(added[0] == (last == std::string::npos ? '\\' : argument[last]));
        FUZZ_CHECK(ends_with(file_spec, "*.*"));
    }
}

// The flags before the walk: 0, 1 or values the screens never produce.
int start_flag(uint8_t bits) {
    static const int values[4] = {0, 1, 2, -98};
    return values[bits & 3];
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_catch_process_end();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzz_console_in_memory();
    config = default_settings();
    config.commas = start_flag(data[0]);
    config.auto_columns = start_flag(data[0] >> 2);
    config.pause = start_flag(data[0] >> 4);

    std::vector<std::string> arguments;
    std::string current;
    for (size_t k = 1; k < size; k++) {
        if (data[k] == 0) {
            arguments.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[k]));
        }
    }
    arguments.push_back(current);

    std::vector<ListedPath> paths;
    bool switches_ended = false;
    for (const std::string& argument : arguments) {
        if (!switches_ended && argument == "--") {
            switches_ended = true;
        } else if (!switches_ended && is_switch_argument(argument.c_str())) {
            if (!walk_switches(argument)) return 0;  // later arguments are never looked at
        } else {
            walk_path(argument, &paths.emplace_back());
        }
    }
    // Every path argument is in one listing at most; a listing's terms are
    // its arguments', and one of a whole directory is that directory alone.
    std::vector<ListedPath> listings = listings_of(paths);
    FUZZ_CHECK(listings.size() <= paths.size());
    FUZZ_CHECK(!paths.empty() || listings.empty());
    size_t terms = 0;
    for (const ListedPath& listing : listings) {
        FUZZ_CHECK(!listing.terms.empty());
        FUZZ_CHECK(!listing.whole_directory || listing.terms.size() == 1);
        terms += listing.terms.size();
        for (const SearchTerm& term : listing.terms) {
            bool given = false;
            for (const ListedPath& path : paths) {
                given = given || (path.terms[0].pattern == term.pattern && path.terms[0].is_name == term.is_name);
            }
            FUZZ_CHECK(given);
        }
    }
    FUZZ_CHECK(terms <= paths.size());
    return 0;
}
