// File-system services: directory search with the program's own name
// patterns, the order and code page 437 forms of names, drive figures,
// current drive and directory, what a path names, and what the settings
// file needs: its candidates read as raw bytes, its save, the user's home
// and folders made for it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum : uint32_t {
    ATTR_READ_ONLY = 0x01,
    ATTR_HIDDEN = 0x02,
    ATTR_SYSTEM = 0x04,
    ATTR_DIRECTORY = 0x10,
    ATTR_ARCHIVED = 0x20,
    // A symbolic link; every other bit and field is that of what it points
    // to (of the link itself when it points to nothing).
    ATTR_LINK = 0x40,
};

struct FindState;  // the open search, owned by the record

struct FindRecord {
    FindState* state = nullptr;
    int64_t size = 0;        // bytes of a regular file, else 0
    uint64_t allocated = 0;  // bytes it takes on the disk (st_blocks x 512), 0 for a directory
    uint32_t attributes = 0;
    uint16_t time = 0;    // 15-11 hour, 10-5 minute, 4-0 seconds / 2
    uint16_t date = 0;    // 15-9 years since 1980, 8-5 month, 4-0 day
    char name[256] = {};  // the entry's bytes as the file system holds them (UTF-8 as a rule)
    // Why the search could not read its directory (the system's reason, as
    // strerror gives it); empty while it could.
    std::string failure;
};

// One thing a search looks for: a pattern (an optional drive, the
// directory, a name pattern as its last component), or with is_name a path
// whose last component is a name as it stands, letter case aside (no
// wildcards and no end rules: an existing entry's own name).
struct SearchTerm {
    std::string pattern;
    bool is_name = false;
};

// Where a pattern's last component begins: after its last separator ('\\'
// or '/'), else after its drive.
size_t name_start(std::string_view pattern);

// A search of the directory of the first term for every entry that any
// term's last component matches, each entry once; all terms lie in that
// directory. 0 when the record holds a match, non-zero when there is none
// (or no more): with failure set when the directory could not be read (it
// does not exist, is not a directory, may not be read or searched, was
// removed, or gave an error) and no entry of it is to be listed. The
// search is closed when it reports no more.
int find_first(const SearchTerm* terms, size_t count, int attribute_mask, FindRecord* record);
// The search of one pattern.
int find_first(const char* pattern, int attribute_mask, FindRecord* record);
int find_next(FindRecord* record);
// Ends a search before it reported no more (nothing when it is closed).
void find_close(FindRecord* record);

// The program's own name matching, letter case aside in every script (the
// simple lower-case mapping of the C library's UTF-8 locale). Safe on any
// thread.
bool name_matches(const char* pattern, const char* name);
// True only when name_matches(pattern, name) holds for every name ("*",
// "*.*" and the like), so that a search can skip the walk.
bool pattern_matches_everything(const char* pattern);

struct DiskInfo {
    uint64_t available_units = 0;
    uint64_t total_units = 0;
    uint64_t bytes_per_sector = 0;
    int64_t sectors_per_unit = -1;  // -1 after a failed query
};

// Drives are numbered from 0 for A; the POSIX tree is the one drive C.
inline constexpr int drive_c = 2;

// The figures of a drive; every drive but C fails. The pattern, when
// given, chooses the file system that the figures describe.
void disk_free(int drive, DiskInfo* info, const char* pattern = nullptr);

int current_disk();  // drive_c

// Whether the path (an optional drive, '\\' or '/' separators) names an
// entry that exists; a symbolic link counts as itself.
bool path_exists(const char* path);
// What a path (as path_exists takes it) names: a directory (a symbolic link
// to one included), another entry (a symbolic link to nothing or to a loop
// among them), or nothing. One call for what exists.
enum class PathKind { missing, directory, entry };
PathKind path_kind(const char* path);
// What each of the paths names, as path_kind tells: the thousands of names
// a shell hands over are looked at on several threads (as many as the
// directory search takes) from a threshold of paths on.
void path_kinds(const char* const* paths, size_t count, PathKind* kinds);

// A directory's identity, the same however it is spelled (d, ./d/,
// d/../d, a link to it).
struct DirectoryId {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool operator==(const DirectoryId&) const = default;
};
// The identity of the directory that a search of the pattern reads (its
// part before the last component); false when it cannot be looked at or
// is not a directory.
bool search_directory_id(const char* pattern, DirectoryId* id);

// "C:" and the current directory with '\' separators (C:\ for the root);
// "C:." when the current directory can no longer be found.
std::string current_directory();

// The folder that holds the running program's file, its links followed
// ("" where the system does not tell).
std::string program_folder();

// The path as an absolute one for the eye: a relative path is put below
// the current directory (as it stands, no ".." folded), and stays as it is
// when the current directory cannot be found.
std::string absolute_path(const std::string& path);

// The home directory of the user in the password database ("" when none).
std::string password_home();
// Makes the absolute folder path and every folder above it that is missing,
// as mkdir -p does (with the umask); true when the folder is there and it
// and every folder on the way belong to the user or to root.
bool make_folders(const std::string& path);

// Raw-byte settings file operations. A candidate is opened for reading
// only when it is a regular file (at the end of its links) that the link
// and sticky-folder rules let this user use and that can be read: null
// for anything else, so the caller passes it over.
struct SettingsFile;
SettingsFile* settings_open_read(const char* path);
int settings_read_byte(SettingsFile* file);  // -1 at end of file
void settings_close(SettingsFile* file);
// Whether a save by this user may replace the file at path (the end of its
// links), or make it where there is none: a regular file this user may read
// and write, not planted by another user, in a folder this user may write.
bool settings_may_replace(const char* path);
// Opens a new file beside the target (the target of a symbolic link);
// null when it cannot be created, or when a file is there that may not be
// replaced (with replace false: any file at all).
SettingsFile* settings_create(const char* path, bool replace = true);
void settings_write_byte(SettingsFile* file, int byte);
void settings_write_text(SettingsFile* file, const char* text, size_t length);
// Flushes, syncs, closes and renames the new file over the target, keeping
// the target's permission bits (without replace, names it the target only
// while nothing has that name); on any failure removes the new file and
// returns false, the target untouched.
bool settings_commit(SettingsFile* file);
