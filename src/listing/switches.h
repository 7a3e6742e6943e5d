// The command line's switches: the table of switch letters and what each
// does to this run, the reading of a switch argument, the help screen.
#pragma once

#include "config/settings.h"

// What a switch letter does to the settings of this run.
enum class SwitchEffect {
    toggle,         // toggle_flag on its field
    set,            // its field := 1
    columns,        // columns := its value, auto_columns := 0
    sort,           // sort_method := its value
    help,           // the help screen, then the end of the process with status 0
    configuration,  // the configuration program, which ends the process
};

struct SwitchLetter {
    char letter;  // a letter stands for the switch in either case
    SwitchEffect effect;
    int Config::*field;  // of toggle and set
    int value;           // of columns and sort
};

// The switch of a character after the switch character; null for a
// character that is none (the process then ends with "Invalid switch").
const SwitchLetter* find_switch(char c);

// One switch argument: "--help", "--version", "--color[=WHEN]",
// "--width=N", or switch letters after the first character, applied left
// to right. ("--", which ends the switches, is the walk's.)
void apply_switches(const char* text);
void toggle_flag(int* flag);
void show_help();
