// Process entry and the driver of one listing run: the command line, the
// drive check and the order of the run's steps.
#pragma once

// The whole program: loads the settings, walks the arguments, runs.
[[noreturn]] void process_entry(int argc, char** argv);

// Whether an argument is switches: it begins with '-', or with '/' and is
// not plainly an absolute path (a second separator, or a name that exists).
bool is_switch_argument(const char* argument);
// One switch argument: "--help", "--version", "--color[=WHEN]", or switch
// letters after the first character. ("--", which ends the switches, is the
// walk's.)
void apply_switches(const char* text);
void toggle_flag(int* flag);
void apply_path_argument(const char* text);
void show_help();
bool read_drive_info(int drive_number);
[[noreturn]] void run_listing();
