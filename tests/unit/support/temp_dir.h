// A temporary directory for the file-system tests, removed with all it holds.
#pragma once
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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

struct TempDir {
    std::string path;
    TempDir() {
        char name[] = "/tmp/qlst-files-XXXXXX";
        path = mkdtemp(name);
    }
    ~TempDir() { remove_tree(path); }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
    void write(const std::string& name, const std::string& bytes, mode_t mode = 0644) const {
        std::string p = *this / name;
        FILE* f = std::fopen(p.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        chmod(p.c_str(), mode);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        if (DIR* dir = opendir(path.c_str())) {
            while (const dirent* e = readdir(dir)) {
                std::string name = e->d_name;
                if (name != "." && name != "..") out.push_back(name);
            }
            closedir(dir);
        }
        return out;
    }
};

// Changes the current directory for one test and goes back after it.
struct InDirectory {
    std::string previous;
    explicit InDirectory(const std::string& path) {
        char buffer[4096];
        previous = getcwd(buffer, sizeof buffer) ? buffer : "/";
        if (chdir(path.c_str()) != 0) std::abort();
    }
    ~InDirectory() {
        if (chdir(previous.c_str()) != 0) std::abort();
    }
};

// The pattern of a POSIX path as the program writes it: drive and '\'.
inline std::string c_pattern(const std::string& posix) {
    std::string text = "C:" + posix;
    for (char& c : text) {
        if (c == '/') c = '\\';
    }
    return text;
}
