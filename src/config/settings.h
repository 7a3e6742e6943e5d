// The settings record, its defaults and the 82-byte settings file.
#pragma once
#include <string>

#include "config/run_end.h"
#include "config/sort_methods.h"
#include "platform/console/console.h"

// Every setting of a listing, in the order the file stores them. Colours
// are a foreground and a background number; flags are on when 1. No range
// is enforced: a value read from a file stays as it was read. A listing
// takes its run's copy (the settings read, its switches applied) as a
// value.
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
    char ext_name[10][4];  // the extension table: three characters and a zero each
};

// The configuration program's record, which its screens edit in place.
extern Config config;

// Where the settings came from: the file read (empty: none was found) and
// whether it is the system's default, with the record it gave (zero when
// none was found).
struct LoadedSettings {
    Config values{};
    std::string path;
    bool system_default = false;
    bool found() const { return !path.empty(); }
};

// Where a save wrote the record (or meant to), and how it ended: done,
// settings_not_opened ("ERROR opening file") or settings_not_written
// ("ERROR writing file").
struct SavedSettings {
    RunEnd end;
    std::string path;
};

inline constexpr const char* version_text = "0.81\xE1";  // "0.81" and code page 437 sharp s
inline constexpr int settings_file_size = 82;

// The first candidate of the search that can be read (config/settings_places.h).
LoadedSettings load_settings();
// The load of one candidate (empty: none), as the search loads it.
LoadedSettings load_settings_from(const std::string& path);
// The file a save of the settings loaded means: the file loaded, or the
// user's own file ("qlst.cfg" with no home at all) when none was.
std::string settings_file_for(const LoadedSettings& loaded);
// Writes every stored field of the record: to the file loaded when this
// user may replace it and it is not the system's default, else to the
// user's own file (its folders made), which it never replaces unless it
// was loaded.
SavedSettings save_settings(const Config& values, const LoadedSettings& loaded);
// Whether a save would only copy the system's default: it was what was
// loaded, and the record still gives the bytes that the load gave. Such a
// save is left out, so that the administrator's later changes keep
// reaching this user.
bool save_copies_system_default(const Config& values, const LoadedSettings& loaded);
// The record with every stored field at its default.
Config default_settings();
// The file's 82 bytes for a record.
std::string settings_bytes(const Config& values);

// The two byte codings of the file.
int encode_letter(int value);
int decode_letter(int byte);  // byte -1 (end of file) gives -98
int encode_plain(int value);
int decode_plain(int byte);
