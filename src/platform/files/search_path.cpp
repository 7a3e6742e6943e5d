// The settings file search: the current directory, then each entry of PATH
// (':' separates, an empty entry is the current directory). The first
// candidate that is a regular file wins, given as an absolute path; a
// candidate reached through a link that the link rule refuses is passed over.
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

#include "platform/files/files.h"
#include "platform/files/posix_paths.h"
#include "platform/files/settings_links.h"

namespace {

bool is_regular_file(const std::string& path) {
    PathAt at{path};
    struct stat st;
    return follow_settings_links(&at) && fstatat(at.dir_fd, at.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(st.st_mode);
}

std::string join(const std::string& directory, const char* name) {
    std::string path = directory;
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    return path;
}

// The candidate of one directory (empty: the current one), as an absolute
// path when the current directory is known.
std::string candidate(const std::string& directory, const std::string& cwd, const char* name) {
    if (directory.empty()) return cwd.empty() ? std::string(name) : join(cwd, name);
    if (directory[0] == '/' || cwd.empty()) return join(directory, name);
    return join(join(cwd, directory.c_str()), name);
}

}  // namespace

std::string search_path(const char* name) {
    std::string cwd;
    if (!posix_current_directory(&cwd)) cwd.clear();
    std::string path = candidate("", cwd, name);
    if (is_regular_file(path)) return path;
    const char* list = std::getenv("PATH");
    if (list == nullptr) return {};
    for (;;) {
        const char* end = std::strchr(list, ':');
        size_t length = end ? static_cast<size_t>(end - list) : std::strlen(list);
        path = candidate(std::string(list, length), cwd, name);
        if (is_regular_file(path)) return path;
        if (end == nullptr) return {};
        list = end + 1;
    }
}
