// The user's home in the password database, and folders made as mkdir -p
// makes them, for the settings file's own place.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/files/files.h"
#include "platform/files/path_at.h"
#include "platform/files/test_seam.h"

namespace {

const char* fake_home = nullptr;  // the test seam's

}  // namespace

void password_home_fake_for_test(const char* home) { fake_home = home; }

std::string password_home() {
    if (fake_home != nullptr) return fake_home;
    const struct passwd* entry = getpwuid(getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

bool make_folders(const std::string& path) {
    if (path.empty() || path[0] != '/') return false;
    // Each folder is made and opened below the one before it, so no step
    // is taken through a name that changed meanwhile.
    PathAt at;
    at.set_directory(open_for_search(AT_FDCWD, "/"));
    uid_t user = geteuid();
    for (size_t start = 1; at.dir_fd >= 0;) {
        struct stat st;
        // Someone else's folder on the way could be changed under the file.
        if (fstat(at.dir_fd, &st) != 0 || (st.st_uid != user && st.st_uid != 0)) return false;
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (start >= path.size()) return true;
        std::string name = path.substr(start, end - start);
        start = end + 1;
        if (name.empty() || name == ".") continue;
        if (mkdirat(at.dir_fd, name.c_str(), 0777) != 0 && errno != EEXIST) return false;
        at.set_directory(open_for_search(at.dir_fd, name.c_str()));
    }
    return false;
}
