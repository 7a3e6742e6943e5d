// Paths of any length for the *at calls. A location is a directory (the
// current one, or a descriptor it owns) and a name below it short enough
// for the system. A path too long for the system is taken relative to the
// current directory when it lies inside it, and is otherwise opened a few
// components at a time.
#pragma once
#include <dirent.h>
#include <fcntl.h>

#include <string>
#include <utility>

// Names at least this long are shortened before a system call sees them.
inline constexpr size_t path_at_limit = 1000;

struct PathAt {
    int dir_fd = AT_FDCWD;  // owned when it is a descriptor (0 and up)
    std::string name;       // below dir_fd, or absolute with AT_FDCWD

    PathAt() = default;
    explicit PathAt(std::string path) : name(std::move(path)) {}
    PathAt(PathAt&& other) noexcept;
    PathAt& operator=(PathAt&& other) noexcept;
    PathAt(const PathAt&) = delete;
    PathAt& operator=(const PathAt&) = delete;
    ~PathAt();

    // Another directory for the name: closes the one owned.
    void set_directory(int fd);
};

// Leaves the location's name shorter than path_at_limit by opening its
// leading directories; false (errno set) when one cannot be opened.
bool shorten(PathAt* at);

// The part of a name before its last '/': "" for none, "/" for the root.
std::string parent_part(const std::string& name);
// The last component of a name.
std::string last_part(const std::string& name);
// The name of the directory that holds name, for the *at calls ("." when
// the name has no directory part).
std::string directory_name(const std::string& name);
// leaf below parent (a parent_part: "" stands for the directory itself).
std::string join_name(const std::string& parent, const std::string& leaf);

// Opens the directory name below dir_fd only to search it, which needs no
// permission to read it: a descriptor, or -1 with errno.
int open_for_search(int dir_fd, const char* name);

// Opens the directory at path (absolute or below the current directory, any
// length) for reading its entries: a descriptor, or -1 with errno.
int open_directory(const char* path);
// The same as a directory stream; null when it cannot be opened.
DIR* open_directory_stream(const char* path);
