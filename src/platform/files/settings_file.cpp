// Raw-byte settings file I/O and the atomic save: the bytes go to a new file
// beside the target (the target of a symbolic link, so the link stays), are
// flushed and synced, and the new file is renamed over the old one with the
// old file's permission bits (or, where there was none, given the name only
// while nothing else has it). Everything after the links are followed works
// in the one directory then opened, through its descriptor, so a folder
// moved or replaced meanwhile cannot split a save between two folders. A
// failure removes the new file and leaves the old one as it was; a save
// first removes what saves of the same user that were killed left there.
// Paths of any length work through directory descriptors.
#include <dirent.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "platform/files/files.h"
#include "platform/files/path_at.h"
#include "platform/files/settings_links.h"
#include "platform/files/temporary_file.h"
#include "platform/files/test_seam.h"

struct SettingsFile {
    FILE* stream = nullptr;
    PathAt target;        // the file that the save replaces: its leaf in its directory's descriptor
    bool replace = true;  // false: the target must not exist when it is named
    bool failed = false;  // a buffered write failed
};

namespace {

SettingsFailure pending_failure = SettingsFailure::none;

// Seconds after which a new file left by a save counts as abandoned.
constexpr time_t leftover_age = 60;

bool failure_injected(SettingsFailure stage) {
    if (pending_failure != stage) return false;
    pending_failure = SettingsFailure::none;
    errno = EIO;
    return true;
}

mode_t new_file_mode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Six letters or digits, different at every call.
std::string random_suffix() {
    static uint64_t state = 0;
    struct timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    state += static_cast<uint64_t>(now.tv_nsec) ^ (static_cast<uint64_t>(getpid()) << 32) ^ 0x9E3779B97F4A7C15u;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    z ^= z >> 31;
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix(6, 'X');
    for (char& c : suffix) {
        c = letters[z % 62];
        z /= 62;
    }
    return suffix;
}

// The new file ".<name>.XXXXXX" beside the target; -1 when it cannot be made.
int create_new_file(const PathAt& target) {
    std::string prefix(1, '.');  // appended piece by piece: GCC 12 at -O3 warns falsely of an overlap in a sum
    prefix += target.name;
    prefix += '.';
    for (int tries = 0; tries < 100; tries++) {
        int fd = temporary_file_create(target.dir_fd, prefix + random_suffix());
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// A name that create_new_file gives for the leaf: its dot, the leaf, a dot
// and six letters or digits.
bool is_new_file_name(const char* name, const std::string& leaf) {
    size_t length = std::strlen(name);
    if (length != leaf.size() + 8 || name[0] != '.' || leaf.compare(0, leaf.size(), name + 1, leaf.size()) != 0 ||
        name[leaf.size() + 1] != '.') {
        return false;
    }
    for (const char* p = name + leaf.size() + 2; *p; p++) {
        if (!std::isalnum(static_cast<unsigned char>(*p))) return false;
    }
    return true;
}

// The new files of this user's saves that ended before their rename (killed
// by a signal that cannot be caught, or a power cut) are removed from the
// target's folder once they are a minute old; a younger one may be that of
// a save still under way.
void remove_leftovers(const PathAt& target) {
    int fd = openat(target.dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    DIR* dir = fdopendir(fd);
    if (dir == nullptr) {
        close(fd);
        return;
    }
    const std::string& leaf = target.name;
    uid_t user = geteuid();
    time_t old = time(nullptr) - leftover_age;
    while (const struct dirent* entry = readdir(dir)) {
        struct stat st;
        if (!is_new_file_name(entry->d_name, leaf) ||
            fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;
        }
        if (S_ISREG(st.st_mode) && st.st_uid == user && st.st_mtime <= old) unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

void remove_new_file(SettingsFile* file) {
    if (file->stream) std::fclose(file->stream);
    temporary_file_remove();
    delete file;
}

void sync_directory(const PathAt& target) {
    int fd = openat(target.dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // The rename is done; a file system that cannot sync a directory still
    // holds the new settings.
    fsync(fd);
    close(fd);
}

// A settings file that may be read or replaced: a regular file of the
// user's or root's.
bool usable_file(const struct stat& st) { return S_ISREG(st.st_mode) && passes_owner_rule(st); }

// Whether the file at the target (the end of its links), which exists, may
// be replaced by this user's save.
bool may_replace(const PathAt& target, const struct stat& st) {
    // Not a directory or a device; not another user's file. Nor a file that
    // this process may not write, which is not replaced behind its back
    // (the rename needs only the folder's permission), or one it may not
    // read, whose settings cannot be what is being saved.
    return usable_file(st) && faccessat(target.dir_fd, target.name.c_str(), R_OK | W_OK, AT_EACCESS) == 0;
}

// The file a save of path writes (the end of its links) into *target, as
// its leaf in the directory opened for the save: true when nothing stands
// there, or a file that this save may replace (only when replace is set);
// false for a place that cannot be looked at.
bool save_target(const char* path, bool replace, PathAt* target) {
    if (path[0] == '\0' || !follow_settings_links(target)) return false;
    int directory = open_for_search(target->dir_fd, directory_name(target->name).c_str());
    if (directory < 0) return false;
    target->name = last_part(target->name);
    target->set_directory(directory);
    struct stat st;
    if (fstatat(target->dir_fd, target->name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return replace && may_replace(*target, st);
    return errno == ENOENT;
}

}  // namespace

void settings_fail_next(SettingsFailure stage) { pending_failure = stage; }

SettingsFile* settings_open_read(const char* path) {
    PathAt at{std::string(path)};
    if (path[0] == '\0' || !follow_settings_links(&at)) return nullptr;
    // Judged before it is opened, so that nothing but a file of the user's
    // or root's is ever opened (opening a FIFO or a device can act), and
    // again on what was opened, in case the name changed meanwhile.
    struct stat st;
    if (fstatat(at.dir_fd, at.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !usable_file(st)) return nullptr;
    int fd = openat(at.dir_fd, at.name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return nullptr;
    if (fstat(fd, &st) != 0 || !usable_file(st)) {
        close(fd);
        return nullptr;
    }
    FILE* stream = fdopen(fd, "rb");
    if (stream == nullptr) {
        close(fd);
        return nullptr;
    }
    auto* file = new SettingsFile;
    file->stream = stream;
    return file;
}

int settings_read_byte(SettingsFile* file) {
    int c = std::getc(file->stream);
    return c == EOF ? -1 : c;
}

void settings_close(SettingsFile* file) {
    if (file == nullptr) return;
    if (file->stream) std::fclose(file->stream);
    delete file;
}

bool settings_may_replace(const char* path) {
    PathAt target{std::string(path)};
    if (!save_target(path, true, &target)) return false;
    // The new file is made beside it.
    return faccessat(target.dir_fd, ".", W_OK | X_OK, AT_EACCESS) == 0;
}

SettingsFile* settings_create(const char* path, bool replace) {
    PathAt target{std::string(path)};
    if (!save_target(path, replace, &target)) return nullptr;
    remove_leftovers(target);
    int fd = create_new_file(target);
    if (fd < 0) return nullptr;
    FILE* stream = fdopen(fd, "wb");
    if (stream == nullptr) {
        close(fd);
        temporary_file_remove();
        return nullptr;
    }
    auto* file = new SettingsFile;
    file->stream = stream;
    file->target = std::move(target);
    file->replace = replace;
    return file;
}

void settings_write_byte(SettingsFile* file, int byte) {
    if (std::putc(byte & 0xFF, file->stream) == EOF) file->failed = true;
}

void settings_write_text(SettingsFile* file, const char* text, size_t length) {
    if (std::fwrite(text, 1, length, file->stream) != length) file->failed = true;
}

bool settings_commit(SettingsFile* file) {
    if (file == nullptr) return false;
    int fd = fileno(file->stream);
    struct stat old;
    bool replacing = fstatat(file->target.dir_fd, file->target.name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (replacing) {
        // Ownership is kept where the process may give it (root); the mode
        // after it, as a change of owner clears set-id bits.
        if (fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Not permitted for an ordinary user on another's file: the new
            // file stays the user's own.
        }
    }
    mode_t mode = replacing ? (old.st_mode & 07777) : new_file_mode();
    if (file->failed || std::fflush(file->stream) != 0 || failure_injected(SettingsFailure::write) ||
        fchmod(fd, mode) != 0 || fsync(fd) != 0 || failure_injected(SettingsFailure::sync)) {
        remove_new_file(file);
        return false;
    }
    FILE* stream = file->stream;
    file->stream = nullptr;
    if (std::fclose(stream) != 0 || failure_injected(SettingsFailure::close)) {
        remove_new_file(file);
        return false;
    }
    const std::string& name = file->target.name;
    if (failure_injected(SettingsFailure::rename) ||
        !(file->replace ? temporary_file_rename(name) : temporary_file_publish(name))) {
        remove_new_file(file);
        return false;
    }
    sync_directory(file->target);
    delete file;
    return true;
}
