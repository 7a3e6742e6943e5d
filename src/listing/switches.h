// The command line's switches: the table of switch letters and the table of
// long switches (what each does, and how the shells' completions and the
// help screen describe it), the reading of a switch argument, the help
// screen and the version line.
#pragma once

#include <span>

#include "config/settings.h"
#include "platform/console/console.h"

// What a switch letter does.
enum class SwitchEffect {
    toggle,         // toggle_flag on its field
    set,            // its field := 1
    columns,        // columns := its value, auto_columns := 0
    sort,           // sort_method := its value
    help,           // the help screen
    configuration,  // the configuration program
};

struct SwitchLetter {
    char letter;  // upper case; a letter stands for the switch in either case
    SwitchEffect effect;
    int Config::*field;       // of toggle and set
    int value;                // of columns and sort
    const char* description;  // what the shells' completions show for it
};

// What a long switch does.
enum class LongEffect {
    help,             // the help screen
    version,          // the version line
    colour,           // the console's colour choice := its WHEN
    width,            // the width the listing is laid out for := its N
    end_of_switches,  // every later argument is a path
};

// Whether a long switch takes a value after an "=".
enum class LongValue { none, optional, required };

// A WHEN of --color.
struct ColourWhen {
    const char* name;
    ColourChoice choice;
    const char* description;  // what the shells' completions show for it
};

struct LongSwitch {
    const char* name;  // the whole switch, or what comes before its "="
    LongValue takes;
    LongEffect effect;
    const char* value_name;                   // its value as the help screen names it
    const char* description;                  // what the shells' completions show for it
    const char* help_line;                    // what the help screen says of it; null: it is not there
    std::span<const ColourWhen> values = {};  // the values it takes, when they are a fixed set
};

// Every switch letter: the others, then one for each sort method.
std::span<const SwitchLetter> switch_letters();
// Every long switch, in the order of the help screen.
std::span<const LongSwitch> long_switches();

// The switch of a character after the switch character; null for a
// character that is none.
const SwitchLetter* find_switch(char c);

// How the walk of the arguments goes on after a switch argument.
enum class SwitchOutcome {
    go_on,            // with the next argument
    end_of_switches,  // with the next argument; it and every later one is a path
    help,             // the help screen, then the end of the run with status 0
    version,          // the version line, then the end of the run with status 0
    configuration,    // the configuration program, whose end is the run's
    invalid,          // "Invalid switch, so there." and the end of the run with status 1
};

// One switch argument applied to the settings of this run (and to the
// console's colour and width): a long switch, or the switch letters after
// the first character, left to right, up to the first that is invalid or
// ends the walk; what it says, the walk does.
SwitchOutcome apply_switches(const char* text, Config* settings);
void toggle_flag(int* flag);
void show_help();
void show_version();
