// File-system services: directory search with the program's own name
// patterns, names in code page 437, drive figures, current drive and
// directory, what a path names, the settings file search, and raw
// settings-file I/O.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

enum : uint32_t {
    ATTR_READ_ONLY = 0x01,
    ATTR_HIDDEN = 0x02,
    ATTR_SYSTEM = 0x04,
    ATTR_DIRECTORY = 0x10,
    ATTR_ARCHIVED = 0x20,
};

struct FindState;  // the open search, owned by the record

struct FindRecord {
    FindState* state = nullptr;
    int64_t size = 0;  // bytes of a regular file, else 0
    uint32_t attributes = 0;
    uint16_t time = 0;    // 15-11 hour, 10-5 minute, 4-0 seconds / 2
    uint16_t date = 0;    // 15-9 years since 1980, 8-5 month, 4-0 day
    char name[256] = {};  // code page 437, never a control code
};

// 0 when the record holds a match, non-zero when there is none (or no
// more). The search is closed when it reports no more.
int find_first(const char* pattern, int attribute_mask, FindRecord* record);
int find_next(FindRecord* record);
// Ends a search before it reported no more (nothing when it is closed).
void find_close(FindRecord* record);

// The program's own name matching (letter case of a to z aside).
bool name_matches(const char* pattern, const char* name);
// True only when name_matches(pattern, name) holds for every name ("*",
// "*.*" and the like), so that a search can skip the walk.
bool pattern_matches_everything(const char* pattern);

// Text of the file system (bytes, read as UTF-8: a path, a name) turned
// into code page 437 with '?' for anything that cannot be shown, one code
// per character, however long the text.
std::string text_to_cp437(const char* bytes, size_t length);

struct DiskInfo {
    int64_t available_units = 0;
    int64_t total_units = 0;
    int64_t bytes_per_sector = 0;
    int64_t sectors_per_unit = -1;  // -1 after a failed query
};

// drive: 0 current, 1 A, 2 B, ... The pattern, when given, chooses the file
// system that the figures describe.
void disk_free(int drive, DiskInfo* info, const char* pattern = nullptr);

int current_disk();  // 2 (C)

// Whether the path (an optional drive, '\\' or '/' separators) names an
// entry that exists; a symbolic link counts as itself.
bool path_exists(const char* path);
// Whether the path (as path_exists takes it) names a directory, a symbolic
// link to one included.
bool is_directory(const char* path);

// "C:" and the current directory with '\' separators (C:\ for the root);
// "C:." when the current directory can no longer be found.
std::string current_directory();

// Absolute path of the first regular file of the name in the current
// directory or along PATH; empty when there is none.
std::string search_path(const char* name);

// Raw-byte settings file operations.
struct SettingsFile;
SettingsFile* settings_open_read(const char* path);  // null when it cannot be read
int settings_read_byte(SettingsFile* file);          // -1 at end of file
void settings_close(SettingsFile* file);
// Opens a new file beside the target (the target of a symbolic link);
// null when it cannot be created.
SettingsFile* settings_create(const char* path);
void settings_write_byte(SettingsFile* file, int byte);
void settings_write_text(SettingsFile* file, const char* text, size_t length);
// Flushes, syncs, closes and renames the new file over the target, keeping
// the target's permission bits; on any failure removes the new file and
// returns false, the target untouched.
bool settings_commit(SettingsFile* file);
