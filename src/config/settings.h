// The settings record, its defaults and the 82-byte settings file.
#pragma once
#include <string>

#include "platform/console/console.h"

struct Config {
    int columns;
    int commas;
    int clear_screen;
    int auto_columns;
    int sort_method;
    int pause;
    int min_files_3;
    int min_files_4;
    int min_files_6;
    ColourPair info1_colour;
    ColourPair info2_colour;
    ColourPair border_colour;
    ColourPair directory_colour;
    ColourPair hidden_colour;
    ColourPair default_file_colour;
    ColourPair date_colour;
    ColourPair time_colour;
    ColourPair attribute_colour;
    ColourPair size_colour;
    int reserved_1;
    int reserved_2;
    ColourPair ext_colour[10];
    int search_attributes;
    char ext_name[10][4];
    std::string config_path;  // empty: none
};

extern Config config;

// The values of sort_method; every other value keeps the order found, as 0.
enum : int {
    sort_none = 0,
    sort_by_name = 1,
    sort_by_extension = 2,
    sort_by_size = 3,
};

inline constexpr const char* version_text = "0.81\xE1";  // "0.81" and code page 437 sharp s
inline constexpr const char* settings_file_name = "qlst.cfg";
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
// Every stored field to its default; config_path to where a save of them
// goes: the user's own file, or "qlst.cfg" with no home at all.
void apply_default_settings();

// The two byte codings of the file.
int encode_letter(int value);
int decode_letter(int byte);  // byte -1 (end of file) gives -98
int encode_plain(int value);
int decode_plain(int byte);
