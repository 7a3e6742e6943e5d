// Paths of any length: the leading directories of a long name are opened
// (relative to the current directory when the name lies inside it), so the
// system never sees more than path_at_limit bytes at once.
#include "platform/files/path_at.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/files/posix_paths.h"

namespace {

// Directories walked through are opened only to be searched, which needs
// no permission to read them.
#if defined(O_PATH)
constexpr int search_flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#elif defined(O_SEARCH)
constexpr int search_flags = O_SEARCH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int search_flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

void close_keeping_errno(int fd) {
    int saved = errno;
    ::close(fd);
    errno = saved;
}

// An absolute name inside the current directory as the rest of it below
// the current directory.
bool below_current_directory(const std::string& name, std::string* rest) {
    std::string cwd;
    if (!posix_current_directory(&cwd)) return false;
    if (cwd == "/") {
        *rest = name.substr(1);
        return true;
    }
    if (name.compare(0, cwd.size(), cwd) != 0) return false;
    if (name.size() == cwd.size()) {
        rest->clear();
        return true;
    }
    if (name[cwd.size()] != '/') return false;
    *rest = name.substr(cwd.size() + 1);
    return true;
}

}  // namespace

PathAt::PathAt(PathAt&& other) noexcept : dir_fd(other.dir_fd), name(std::move(other.name)) { other.dir_fd = AT_FDCWD; }

PathAt& PathAt::operator=(PathAt&& other) noexcept {
    if (this != &other) {
        set_directory(other.dir_fd);
        other.dir_fd = AT_FDCWD;
        name = std::move(other.name);
    }
    return *this;
}

PathAt::~PathAt() {
    if (dir_fd >= 0) close_keeping_errno(dir_fd);
}

void PathAt::set_directory(int fd) {
    if (dir_fd >= 0 && dir_fd != fd) close_keeping_errno(dir_fd);
    dir_fd = fd;
}

bool shorten(PathAt* at) {
    std::string& name = at->name;
    if (name.size() < path_at_limit) return true;
    std::string rest;
    if (at->dir_fd == AT_FDCWD && name[0] == '/' && below_current_directory(name, &rest)) {
        if (rest.empty()) rest.push_back('.');
        name = std::move(rest);
        if (name.size() < path_at_limit) return true;
    }
    size_t start = 0;
    if (name[0] == '/') {
        int root = open_for_search(AT_FDCWD, "/");
        if (root < 0) return false;
        at->set_directory(root);
        start = 1;
    }
    while (name.size() - start >= path_at_limit) {
        // The longest run of whole components that the system takes.
        size_t cut = name.rfind('/', start + path_at_limit - 1);
        if (cut == std::string::npos || cut < start) {
            errno = ENAMETOOLONG;  // one component longer than any name
            return false;
        }
        if (cut > start) {
            std::string part = name.substr(start, cut - start);
            int next = open_for_search(at->dir_fd, part.c_str());
            if (next < 0) return false;
            at->set_directory(next);
        }
        start = cut + 1;
    }
    name.erase(0, start);
    if (name.empty()) name.push_back('.');
    return true;
}

int open_for_search(int dir_fd, const char* name) { return ::openat(dir_fd, name, search_flags); }

std::string parent_part(const std::string& name) {
    size_t slash = name.rfind('/');
    if (slash == std::string::npos) return {};
    if (slash == 0) return "/";
    return name.substr(0, slash);
}

std::string last_part(const std::string& name) {
    size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string directory_name(const std::string& name) {
    std::string parent = parent_part(name);
    return parent.empty() ? "." : parent;
}

std::string join_name(const std::string& parent, const std::string& leaf) {
    if (parent.empty()) return leaf;
    if (parent == "/") return "/" + leaf;
    return parent + "/" + leaf;
}

int open_directory(const char* path) {
    PathAt at{std::string(path)};
    if (!shorten(&at)) return -1;
    return ::openat(at.dir_fd, at.name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

DIR* open_directory_stream(const char* path) {
    int fd = open_directory(path);
    if (fd < 0) return nullptr;
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) close_keeping_errno(fd);
    return dir;
}
