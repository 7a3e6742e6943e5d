// Process entry and the driver of a listing run: the command line, the
// listings of its path arguments, the drive check and the order of each
// listing's steps.
#pragma once
#include <string>
#include <vector>

#include "config/run_end.h"
#include "listing/state.h"

// The whole program: loads the settings, walks the arguments, runs.
[[noreturn]] void process_entry(int argc, char** argv);

// How one listing ended: drawn with its summary, with "No files found.",
// or with its directory unreadable ("Cannot read ...").
enum class ListingEnd { listed, nothing_found, unreadable };

// Whether an argument is switches: it begins with '-', or with '/' and is
// not plainly an absolute path (a second separator, or a name that exists).
bool is_switch_argument(const char* argument);
// The path arguments, each as its drive, the pattern shown and the one
// read (an empty one stands for the current directory), what each names
// looked at together (on several threads when a shell handed over
// thousands).
std::vector<ListedPath> path_arguments_of(const std::vector<const char*>& texts);
// The listings of the path arguments, in the order of their first ones: an
// argument that names an existing directory has a listing of its own (the
// same directory named again, however it is spelled, adds nothing); all
// other arguments that lie in one directory share one, which shows what
// any of them matches; an argument repeated there counts once.
std::vector<ListedPath> listings_of(std::vector<ListedPath> arguments);
// The figures of the drive for the pattern's file system; false when the
// drive cannot be asked about.
bool read_drive_info(int drive, const std::string& pattern, DriveFigures* figures);
// The run on the listings with the run's settings: every drive checked
// first (an invalid one ends the run before anything is drawn), then each
// listing's steps in turn; listing_failed when a listing's directory could
// not be read.
RunEnd run_listings(const std::vector<ListedPath>& paths, const Config& settings);
// One listing's steps after the drive check, from its page on (the page
// the columns end on is kept in it).
ListingEnd run_listing(Listing* listing);
