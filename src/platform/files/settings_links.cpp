// Following the settings file's links: readlink on each, the protection
// rule checked against the folder that holds the link (and, for the
// callers, the file), relative targets taken from that folder.
#include "platform/files/settings_links.h"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

// Ends loops of links: 40 are followed, and a 41st fails with ELOOP.
constexpr int max_links = 40;

bool read_link(const PathAt& at, const struct stat& st, std::string* out) {
    // One byte beyond the reported size, because readlinkat cuts a long target silently and only a
    // result that leaves room is known to be whole. A reported 0 starts at 256 bytes and stops
    // after 2048.
    size_t size = static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1;
    for (int tries = 0; tries < 4; tries++, size *= 2) {
        out->assign(size, '\0');
        ssize_t length = ::readlinkat(at.dir_fd, at.name.c_str(), out->data(), out->size());
        if (length < 0) return false;
        if (static_cast<size_t>(length) < out->size()) {  // else it grew meanwhile
            out->resize(static_cast<size_t>(length));
            return true;
        }
    }
    errno = ENAMETOOLONG;
    return false;
}

}  // namespace

// Only a sticky folder that everyone may write restricts entries: under a root-owned folder of
// mode 1777, the user's and root's pass, a third user's does not.
bool may_be_used_in_folder(const struct stat& entry, const struct stat& folder, uid_t user) {
    if (entry.st_uid == user) return true;
    if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return true;
    return entry.st_uid == folder.st_uid;
}

bool passes_folder_rule(const PathAt& at, const struct stat& entry) {
    struct stat folder;
    if (::fstatat(at.dir_fd, directory_name(at.name).c_str(), &folder, 0) != 0) return false;
    if (may_be_used_in_folder(entry, folder, ::geteuid())) return true;
    errno = EACCES;
    return false;
}

bool follow_settings_links(PathAt* at) {
    for (int hops = 0;; hops++) {
        if (!shorten(at)) return false;
        struct stat st;
        // A failed look also ends the walk with true, so a file that does not exist yet can be the
        // result; callers check the entry again.
        if (::fstatat(at->dir_fd, at->name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode)) {
            return true;
        }
        if (hops == max_links) {
            errno = ELOOP;
            return false;
        }
        if (!passes_folder_rule(*at, st)) return false;
        std::string target;
        if (!read_link(*at, st, &target)) return false;
        if (target.empty()) {
            errno = ENOENT;
            return false;
        }
        if (target[0] == '/') {
            at->set_directory(AT_FDCWD);
            at->name = std::move(target);
        } else {
            // The link's folder stays in front: conf/a linking to ../b becomes conf/../b, still
            // below the same dir_fd.
            at->name = join_name(parent_part(at->name), target);
        }
    }
}
