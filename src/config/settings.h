// The settings record, its defaults and the 82-byte settings file.
#pragma once
#include <string>

#include "config/sort_methods.h"
#include "platform/console/console.h"

// Every setting of a listing, in the order the file stores them (but
// config_path). Colours are a foreground and a background number; flags
// are on when 1. No range is enforced: a value read from a file stays as
// it was read.
struct Config {
    int columns;                     // the column count: 2, 3, 4 or 6 (any other draws no columns)
    int commas;                      // flag: the summary's numbers grouped by commas
    int clear_screen;                // flag: the screen cleared before a listing
    int auto_columns;                // flag: the column count chosen from the entry count
    int sort_method;                 // a number of sort_methods (config/sort_methods.h)
    int pause;                       // flag: a pause after each screenful
    int min_files_3;                 // the least entry count that autodetection gives 3 columns
    int min_files_4;                 // ... 4 columns
    int min_files_6;                 // ... 6 columns
    ColourPair info1_colour;         // labels, time and date, the summary's texts, "<MORE>"
    ColourPair info2_colour;         // the path, the summary's numbers and drive letter
    ColourPair border_colour;        // frame lines, separators and fillers
    ColourPair directory_colour;     // a directory's name and "<DIR>"
    ColourPair hidden_colour;        // the name of a read-only, hidden or system entry
    ColourPair default_file_colour;  // the name of a file whose extension is not in the table
    ColourPair date_colour;          // an entry's date
    ColourPair time_colour;          // an entry's time
    ColourPair attribute_colour;     // an entry's attribute letters
    ColourPair size_colour;          // the size of anything but a directory
    int reserved_1;                  // no meaning; kept as loaded and saved again
    int reserved_2;                  // as reserved_1
    ColourPair ext_colour[10];       // the name colour of an ordinary file whose extension is ext_name[i]
    // The directory search's attribute mask (ATTR_* of platform/files/files.h):
    // a hidden, system or directory entry is listed only when the mask holds
    // its bit; the other bits filter nothing.
    int search_attributes;
    char ext_name[10][4];     // the extension table: three characters and a zero each
    std::string config_path;  // the settings file loaded or to be written; empty: none; never stored
};

extern Config config;

inline constexpr const char* version_text = "0.81\xE1";  // "0.81" and code page 437 sharp s
inline constexpr int settings_file_size = 82;

// The first candidate of the search that can be read (config/settings_places.h).
// 0: found and read, config_path set; 1: no file, config_path none.
int load_settings();
// The load from a path already found (empty: none), as load_settings does.
int load_settings_from(const std::string& path);
// Writes every stored field to config_path, which then names the file
// written: the file loaded when this user may replace it and it is not the
// system's default, else the user's own file (its folders made), which it
// never replaces unless it was loaded. Ends the process with status 1 after
// "ERROR opening file" or "ERROR writing file".
void save_settings();
// Whether a save would only copy the system's default: the file last
// loaded was the system's default and the record still gives the bytes it
// gave after that load. Such a save is left out, so that the
// administrator's later changes keep reaching this user.
bool save_copies_system_default();
// Every stored field to its default; config_path to where a save of them
// goes: the user's own file, or "qlst.cfg" with no home at all.
void apply_default_settings();

// The two byte codings of the file.
int encode_letter(int value);
int decode_letter(int byte);  // byte -1 (end of file) gives -98
int encode_plain(int value);
int decode_plain(int byte);
