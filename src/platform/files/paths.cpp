// Drives and paths: the one drive C whose root is /, patterns turned into a
// directory and a name pattern, the current drive and directory, the
// program's own folder, what a path names, and which directory a search
// reads.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/files/files.h"
#include "platform/files/path_at.h"
#include "platform/files/posix_paths.h"
#include "platform/process/crew.h"
#include "platform/process/worker_threads.h"

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool has_drive(std::string_view text) { return text.size() >= 2 && text[1] == ':'; }

// What the name below dir_fd names, a link to nothing or to a loop being
// an entry of its own.
PathKind kind_at(int dir_fd, const char* name) {
    struct stat st;
    if (fstatat(dir_fd, name, &st, 0) == 0) return S_ISDIR(st.st_mode) ? PathKind::directory : PathKind::entry;
    if (fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0) return PathKind::entry;
    return PathKind::missing;
}

// The kinds of paths below the current directory (the empty ones left as
// they are), on a crew of threads from paths_on_threads of them on; each
// member takes a run of them at a time.
constexpr size_t paths_on_threads = 512;
constexpr size_t paths_a_turn = 64;

struct PathsToLook {
    const std::string* posix;
    size_t count;
    PathKind* kinds;
    std::atomic<size_t> next{0};
};

void look_at_turns(void* context, int) {
    auto* paths = static_cast<PathsToLook*>(context);
    for (;;) {
        size_t first = paths->next.fetch_add(paths_a_turn, std::memory_order_relaxed);
        if (first >= paths->count) return;
        for (size_t k = first; k < std::min(first + paths_a_turn, paths->count); k++) {
            if (!paths->posix[k].empty()) paths->kinds[k] = kind_at(AT_FDCWD, paths->posix[k].c_str());
        }
    }
}

void look_at_paths(const std::string* posix, size_t count, PathKind* kinds) {
    PathsToLook paths{posix, count, kinds};
    Crew* crew = count >= paths_on_threads ? crew_open(default_threads()) : nullptr;
    if (crew != nullptr) {
        crew_run(crew, look_at_turns, &paths);
        crew_close(crew);
    } else {
        look_at_turns(&paths, 0);
    }
}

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

size_t name_start(std::string_view pattern) {
    size_t last = pattern.find_last_of("\\/");
    if (last != std::string_view::npos) return last + 1;
    return has_drive(pattern) ? 2 : 0;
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

std::string program_folder() {
    // Linux names the program's file in /proc; elsewhere it stays unknown.
    std::string path(256, '\0');
    for (;;) {
        ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0) return {};
        if (static_cast<size_t>(length) < path.size()) {
            path.resize(static_cast<size_t>(length));
            break;
        }
        path.resize(path.size() * 2);
    }
    size_t slash = path.rfind('/');
    if (path.empty() || path[0] != '/' || slash == std::string::npos) return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool path_exists(const char* path) {
    std::string posix;
    struct stat st;
    return path_to_posix(path, &posix) && lstat(posix.c_str(), &st) == 0;
}

PathKind path_kind(const char* path) {
    PathAt at;
    if (!path_to_posix(path, &at.name) || !shorten(&at)) return PathKind::missing;
    return kind_at(at.dir_fd, at.name.c_str());
}

void path_kinds(const char* const* paths, size_t count, PathKind* kinds) {
    // The paths as the system takes them, made here (the threads allocate
    // nothing); a long one, which needs its folders opened, is looked at
    // here too and left out of theirs.
    std::vector<std::string> posix(count);
    for (size_t k = 0; k < count; k++) {
        kinds[k] = PathKind::missing;
        if (!path_to_posix(paths[k], &posix[k])) {
            posix[k].clear();
        } else if (posix[k].size() >= path_at_limit) {
            kinds[k] = path_kind(paths[k]);
            posix[k].clear();
        }
    }
    look_at_paths(posix.data(), count, kinds);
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
