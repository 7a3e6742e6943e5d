// Process entry and the driver of one listing run: the command line, the
// drive check and the order of the run's steps.
#pragma once
#include <cstdint>
#include <string>

#include "listing/state.h"

// The whole program: loads the settings, walks the arguments, runs.
[[noreturn]] void process_entry(int argc, char** argv);

// Whether an argument is switches: it begins with '-', or with '/' and is
// not plainly an absolute path (a second separator, or a name that exists).
bool is_switch_argument(const char* argument);
// One path argument: the drive and the patterns shown and read; an empty
// one stands for the current directory.
void apply_path_argument(const char* text, ListedPath* path);
// The figures of the drive for the pattern's file system; false when the
// drive cannot be asked about.
bool read_drive_info(int drive, const std::string& pattern, DriveFigures* figures);
// The run's steps in their order, on the listing that the path arguments
// chose; ends the process.
[[noreturn]] void run_listing(Listing* listing);
