// Raw-byte settings file I/O and the atomic save: the bytes go to a new file
// beside the target (the target of a symbolic link, so the link stays), are
// flushed and synced, and the new file is renamed over the old one with the
// old file's permission bits. A failure removes the new file and leaves the
// old one as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/files.h"

struct SettingsFile {
    FILE* stream = nullptr;
    std::string target;     // the file that the save replaces
    std::string temporary;  // the new file, empty when reading
    bool failed = false;    // a buffered write failed
};

namespace {

SettingsFailure pending_failure = SettingsFailure::none;

bool failure_injected(SettingsFailure stage) {
    if (pending_failure != stage) return false;
    pending_failure = SettingsFailure::none;
    errno = EIO;
    return true;
}

std::string directory_of(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The file that a save must replace: the path itself, or the end of its
// chain of symbolic links (which need not exist yet). False for a loop.
bool resolve_target(const std::string& path, std::string* target) {
    std::string current = path;
    for (int hops = 0; hops < 40; hops++) {
        struct stat st;
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *target = current;
            return true;
        }
        std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        ssize_t length = readlink(current.c_str(), link.data(), link.size());
        if (length < 0) return false;
        if (static_cast<size_t>(length) >= link.size()) continue;  // grew meanwhile: read again
        link.resize(static_cast<size_t>(length));
        if (link[0] != '/') link = directory_of(current).append("/").append(link);
        current = std::move(link);
    }
    return false;
}

mode_t new_file_mode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

void remove_new_file(SettingsFile* file) {
    if (file->stream) std::fclose(file->stream);
    unlink(file->temporary.c_str());
    delete file;
}

void sync_directory(const std::string& directory) {
    int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // The rename is done; a file system that cannot sync a directory still
    // holds the new settings.
    fsync(fd);
    close(fd);
}

}  // namespace

void settings_fail_next(SettingsFailure stage) { pending_failure = stage; }

SettingsFile* settings_open_read(const char* path) {
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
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

SettingsFile* settings_create(const char* path) {
    std::string target;
    if (path[0] == '\0' || !resolve_target(path, &target)) return nullptr;
    struct stat st;
    if (stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return nullptr;  // a directory, a device
        // A file that this process may not write is not replaced behind
        // its back: the rename needs only the folder's permission.
        if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return nullptr;
    }
    std::string directory = directory_of(target);
    size_t slash = target.rfind('/');
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temporary = directory + "/." + base + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) return nullptr;
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    FILE* stream = fdopen(fd, "wb");
    if (stream == nullptr) {
        close(fd);
        unlink(temporary.c_str());
        return nullptr;
    }
    auto* file = new SettingsFile;
    file->stream = stream;
    file->target = std::move(target);
    file->temporary = std::move(temporary);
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
    bool replacing = stat(file->target.c_str(), &old) == 0;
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
    if (failure_injected(SettingsFailure::rename) || rename(file->temporary.c_str(), file->target.c_str()) != 0) {
        remove_new_file(file);
        return false;
    }
    sync_directory(directory_of(file->target));
    delete file;
    return true;
}
