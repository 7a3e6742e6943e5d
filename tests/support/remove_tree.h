// Removal of a directory tree at any depth, for the tests' scratch
// folders: relative to each folder's descriptor, so no path grows past the
// system's limit, and with each folder made searchable first.
#pragma once
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

// Removes name below parent and all it holds, at any depth.
inline void remove_tree_at(int parent, const char* name) {
    struct stat st;
    if (fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (!S_ISDIR(st.st_mode)) {
        unlinkat(parent, name, 0);
        return;
    }
    fchmodat(parent, name, 0700, 0);
    int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr) {
        std::vector<std::string> names;
        while (const dirent* e = readdir(dir)) {
            std::string entry = e->d_name;
            if (entry != "." && entry != "..") names.push_back(entry);
        }
        for (const auto& entry : names) remove_tree_at(dirfd(dir), entry.c_str());
        closedir(dir);
    } else if (fd >= 0) {
        close(fd);
    }
    unlinkat(parent, name, AT_REMOVEDIR);
}

inline void remove_tree(const std::string& path) { remove_tree_at(AT_FDCWD, path.c_str()); }
