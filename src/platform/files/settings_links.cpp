// Following the settings file's links: readlink on each, the owner rule
// checked on every link (and, for the callers, on the file), relative
// targets taken from the folder that holds the link.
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

bool may_be_used_by(const struct stat& entry, uid_t user) { return entry.st_uid == user || entry.st_uid == 0; }

bool passes_owner_rule(const struct stat& entry) {
    if (may_be_used_by(entry, ::geteuid())) return true;
    errno = EACCES;
    return false;
}

bool follow_settings_links(PathAt* at) {
    for (int hops = 0;; hops++) {
        if (!shorten(at)) return false;
        struct stat st;
        if (::fstatat(at->dir_fd, at->name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode)) {
            return true;
        }
        if (hops == max_links) {
            errno = ELOOP;
            return false;
        }
        if (!passes_owner_rule(st)) return false;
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
            at->name = join_name(parent_part(at->name), target);
        }
    }
}
