// How a run ends: the value that each step of the program returns up to
// the process entry, which alone ends the process by it, with the one
// table of the ending messages, their exit status and how they stand on
// the screen.
#pragma once

enum class RunEnd {
    done,                   // status 0: the listings, the help, the version or the configuration
    listing_failed,         // status 1: a listing's directory could not be read, said where it happened
    invalid_switch,         // "Invalid switch, so there."
    invalid_drive,          // "Invalid drive, so there."
    no_settings_file,       // "Cannot open QLST.CFG..."
    settings_not_opened,    // "ERROR opening file": a save that cannot create the file
    settings_not_written,   // "ERROR writing file": a save that failed after that
    needs_terminal,         // "Configuration needs a terminal."
    needs_larger_terminal,  // "Configuration needs at least C by R."
    out_of_memory,          // "Out of memory.", from wherever an allocation failed
};

// The smallest terminal on which the configuration screens show every
// item and value (config/menu.cpp checks it against their design).
inline constexpr int configuration_least_columns = 55;
inline constexpr int configuration_least_rows = 18;

// The exit status of an end.
int run_end_status(RunEnd end);
// The message of an end as it is written, its text in its framing (a row
// of its own after the output, or the first output of the run); empty for
// an end without one. Valid until the next call.
const char* run_end_message(RunEnd end);

// Writes the end's message (on standard error, in the failure colours) and
// ends the process with its status. Allocates nothing, so that the end
// when memory runs out takes it too.
[[noreturn]] void end_run(RunEnd end);
