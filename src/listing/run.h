// Process entry and the driver of one listing run: the command line, the
// drive check and the order of the run's steps.
#pragma once
#include <cstdint>
#include <string>

inline constexpr int no_drive = -1000;

extern int drive;
extern std::string file_spec;
extern int32_t sector_size;
extern uint64_t drive_total_bytes;
extern uint64_t drive_free_bytes;
extern int screen_rows;
// rows_advanced() when the listing's output began (the header): its first
// page is counted from there.
extern long rows_before_listing;

// The whole program: loads the settings, walks the arguments, runs.
[[noreturn]] void process_entry(int argc, char** argv);

// Whether an argument is switches: it begins with '-', or with '/' and is
// not plainly an absolute path (a second separator, or a name that exists).
bool is_switch_argument(const char* argument);
// One switch argument: "--help", "--version", or switch letters after the
// first character.
void apply_switches(const char* text);
void toggle_flag(int* flag);
void apply_path_argument(const char* text);
void show_help();
bool read_drive_info(int drive_number);
[[noreturn]] void run_listing();
