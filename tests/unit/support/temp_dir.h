// A temporary directory for the file-system tests, in the test's scratch
// folder (TMPDIR), removed with all it holds.
#pragma once
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../../support/remove_tree.h"

// The folder for a test's temporary files.
inline std::string scratch_base() {
    const char* base = std::getenv("TMPDIR");
    return base != nullptr && base[0] == '/' ? base : "/tmp";
}

struct TempDir {
    std::string path;
    TempDir() {
        std::string name = scratch_base() + "/qlst-files-XXXXXX";
        path = mkdtemp(name.data());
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
    std::vector<std::string> names() const { return names_of(path); }
    // The names in a folder, "." and ".." left out.
    static std::vector<std::string> names_of(const std::string& folder) {
        std::vector<std::string> out;
        if (DIR* dir = opendir(folder.c_str())) {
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
