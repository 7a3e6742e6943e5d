// Drives and paths: the one drive C whose root is /, patterns turned into a
// directory and a name pattern, the current drive and directory, what a
// path names, and which directory a search reads.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/files.h"
#include "platform/files/path_at.h"
#include "platform/files/posix_paths.h"

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

// The path as a POSIX path: "C:" taken off ("." when nothing follows it),
// '\\' turned into '/'; false for any other drive.
bool path_to_posix(const char* path, std::string* posix) {
    *posix = path;
    if (posix->size() >= 2 && (*posix)[1] == ':') {
        if ((*posix)[0] != 'C' && (*posix)[0] != 'c') return false;
        posix->erase(0, 2);
        if (posix->empty()) posix->assign(1, '.');  // not = ".": GCC 12 at -O3 warns falsely of an overlap
    }
    for (char& c : *posix) {
        if (c == '\\') c = '/';
    }
    return !posix->empty();
}

}  // namespace

bool pattern_to_posix(const char* pattern, PosixPattern* out) {
    const char* rest = pattern;
    if (rest[0] != '\0' && rest[1] == ':') {
        if (rest[0] != 'C' && rest[0] != 'c') return false;
        rest += 2;
    }
    size_t length = std::strlen(rest);
    size_t last = length;
    for (size_t k = length; k > 0; k--) {
        if (is_separator(rest[k - 1])) {
            last = k - 1;
            break;
        }
    }
    if (last == length) {
        out->directory.assign(1, '.');  // not = ".": GCC 12 at -O3 warns falsely of overlap
        out->name.assign(rest, length);
        return true;
    }
    out->name.assign(rest + last + 1, length - last - 1);
    if (last == 0) {
        out->directory.assign(1, '/');
    } else {
        out->directory.assign(rest, last);
        for (char& c : out->directory) {
            if (c == '\\') c = '/';
        }
    }
    return true;
}

bool posix_current_directory(std::string* out) {
    std::string buffer(256, '\0');
    for (;;) {
        if (getcwd(buffer.data(), buffer.size()) != nullptr) {
            buffer.resize(std::strlen(buffer.c_str()));
            // Linux reports a directory that is no longer reachable (removed,
            // or outside the root) with a leading "(unreachable)".
            if (buffer.empty() || buffer[0] != '/') return false;
            *out = std::move(buffer);
            return true;
        }
        if (errno != ERANGE) return false;
        buffer.resize(buffer.size() * 2);
    }
}

int current_disk() { return drive_c; }

std::string current_directory() {
    std::string cwd;
    if (!posix_current_directory(&cwd)) return "C:.";
    std::string text = "C:";
    text += cwd;
    for (size_t k = 2; k < text.size(); k++) {
        if (text[k] == '/') text[k] = '\\';
    }
    return text;
}

std::string absolute_path(const std::string& path) {
    std::string cwd;
    if (path.empty() || path[0] == '/' || !posix_current_directory(&cwd)) return path;
    if (cwd.back() != '/') cwd += '/';
    cwd += path;
    return cwd;
}

bool path_exists(const char* path) {
    std::string posix;
    struct stat st;
    return path_to_posix(path, &posix) && lstat(posix.c_str(), &st) == 0;
}

bool is_directory(const char* path) { return path_kind(path) == PathKind::directory; }

PathKind path_kind(const char* path) {
    PathAt at;
    struct stat st;
    if (!path_to_posix(path, &at.name) || !shorten(&at)) return PathKind::missing;
    if (fstatat(at.dir_fd, at.name.c_str(), &st, 0) == 0)
        return S_ISDIR(st.st_mode) ? PathKind::directory : PathKind::entry;
    // A link to nothing, or to a loop, is an entry of its own.
    if (fstatat(at.dir_fd, at.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return PathKind::entry;
    return PathKind::missing;
}

bool search_directory_id(const char* pattern, DirectoryId* id) {
    PosixPattern parts;
    PathAt at;
    struct stat st;
    if (!pattern_to_posix(pattern, &parts)) return false;
    at.name = std::move(parts.directory);
    if (!shorten(&at) || fstatat(at.dir_fd, at.name.c_str(), &st, 0) != 0 || !S_ISDIR(st.st_mode)) return false;
    id->device = static_cast<uint64_t>(st.st_dev);
    id->inode = static_cast<uint64_t>(st.st_ino);
    return true;
}
