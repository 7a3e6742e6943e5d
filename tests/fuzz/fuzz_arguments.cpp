// Any argument lists (the input split at zero bytes) walked as the process
// entry walks them: how the walk goes on after each switch argument (on,
// to paths only, or to its end by help, version, configuration or an
// invalid switch) comes exactly where a switch letter (or --help,
// --version, --) calls for it, and nothing after an end is looked at; each
// switch changes the settings it names, the letters before an end among
// them (--color and --width none of them: --width=N sets the output's
// width, N 40 to 1000, any other N an invalid switch); each path argument
// sets the drive by the colon rule and a pattern of the argument and at
// most four characters (none for an existing entry that is not a
// directory, which is a name); the listings of the path arguments hold
// their terms, each at most once.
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

Switched switched_in(const Config& settings) {
    return {settings.columns,      settings.auto_columns, settings.commas,
            settings.clear_screen, settings.sort_method,  settings.pause};
}

int toggled(int flag) { return flag != 0 ? 0 : 1; }

// Applies one letter to the model; returns how the walk goes on after it.
// The letters and their effects are the model's own, as the command line
// is documented, not taken from the parser's tables: so a letter that a
// table lacks, holds too many or gives a wrong effect shows as a
// difference, where a model fed the tables' letters would agree with any
// table.
SwitchOutcome model_letter(Switched* s, char c) {
    switch (c) {
    case ',': s->commas = toggled(s->commas); return SwitchOutcome::go_on;
    case '2':
    case '3':
    case '4':
    case '6':
        s->columns = c - '0';
        s->auto_columns = 0;
        return SwitchOutcome::go_on;
    case '?':
    case 'H':
    case 'h': return SwitchOutcome::help;
    case 'A':
    case 'a': s->auto_columns = toggled(s->auto_columns); return SwitchOutcome::go_on;
    case 'C':
    case 'c': s->clear_screen = 1; return SwitchOutcome::go_on;
    case 'K':
    case 'k': return SwitchOutcome::configuration;
    case 'N':
    case 'n': s->sort_method = 1; return SwitchOutcome::go_on;
    case 'P':
    case 'p': s->pause = toggled(s->pause); return SwitchOutcome::go_on;
    case 'S':
    case 's': s->sort_method = 0; return SwitchOutcome::go_on;
    case 'X':
    case 'x': s->sort_method = 2; return SwitchOutcome::go_on;
    case 'Z':
    case 'z': s->sort_method = 3; return SwitchOutcome::go_on;
    default: return SwitchOutcome::invalid;
    }
}

// The width that --width=N asks for as it is documented, 0 for none: N in
// decimal digits alone, from 40 to 1000 (leading zeros allowed).
int model_width(const std::string& n) {
    if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos) return 0;
    std::string digits = n.substr(std::min(n.find_first_not_of('0'), n.size()));
    if (digits.size() > 4) return 0;
    int width = digits.empty() ? 0 : std::stoi(digits);
    return width >= 40 && width <= 1000 ? width : 0;
}

// How the walk goes on after a switch argument, as the model has it, with
// its letters applied to the model.
SwitchOutcome model_switches(Switched* model, const std::string& argument) {
    if (argument == "--") return SwitchOutcome::end_of_switches;
    if (argument == "--help") return SwitchOutcome::help;
    if (argument == "--version") return SwitchOutcome::version;
    if (argument == "--color" || argument == "--color=always" || argument == "--color=never" ||
        argument == "--color=auto") {
        return SwitchOutcome::go_on;
    }
    if (argument.compare(0, 8, "--width=") == 0) {
        return model_width(argument.substr(8)) != 0 ? SwitchOutcome::go_on : SwitchOutcome::invalid;
    }
    for (size_t k = 1; k < argument.size(); k++) {
        SwitchOutcome outcome = model_letter(model, argument[k]);
        if (outcome != SwitchOutcome::go_on) return outcome;
    }
    return SwitchOutcome::go_on;
}

// The walk of one switch argument: its outcome and its effect on the
// settings (the letters before an end among them) as the model has them;
// --width=N sets the output's width. Returns the outcome.
SwitchOutcome walk_switches(const std::string& argument, Config* settings) {
    Switched model = switched_in(*settings);
    SwitchOutcome expected = model_switches(&model, argument);
    SwitchOutcome outcome = apply_switches(argument.c_str(), settings);
    FUZZ_CHECK(outcome == expected);
    FUZZ_CHECK(switched_in(*settings) == model);
    if (argument.compare(0, 8, "--width=") == 0 && outcome == SwitchOutcome::go_on) {
        FUZZ_CHECK(output_width() == model_width(argument.substr(8)));
    }
    return outcome;
}

bool ends_with(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

void walk_path(const std::string& argument, ListedPath* path) {
    *path = path_arguments_of({argument.c_str()})[0];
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
    Config settings = default_settings();
    settings.commas = start_flag(data[0]);
    settings.auto_columns = start_flag(data[0] >> 2);
    settings.pause = start_flag(data[0] >> 4);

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
        if (switches_ended || !is_switch_argument(argument.c_str())) {
            walk_path(argument, &paths.emplace_back());
            continue;
        }
        SwitchOutcome outcome = walk_switches(argument, &settings);
        if (outcome == SwitchOutcome::end_of_switches) switches_ended = true;
        if (outcome != SwitchOutcome::go_on && outcome != SwitchOutcome::end_of_switches) {
            return 0;  // later arguments are never looked at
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
