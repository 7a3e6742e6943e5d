// The temporary file of a save: its directory and name in static storage,
// set and cleared with every signal blocked, read by the signal handler.
#include "platform/files/temporary_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/path_at.h"

namespace {

int directory = AT_FDCWD;
char name_buffer[path_at_limit + 300];  // a short name, its dot and suffix
volatile sig_atomic_t remembered = 0;

// Blocks every signal for the life of the object.
struct SignalsHeld {
    sigset_t previous;
    SignalsHeld() {
        sigset_t all;
        sigfillset(&all);
        ::sigprocmask(SIG_BLOCK, &all, &previous);
    }
    ~SignalsHeld() {
        int saved = errno;
        ::sigprocmask(SIG_SETMASK, &previous, nullptr);
        errno = saved;
    }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;
};

}  // namespace

int temporary_file_create(int dir_fd, const std::string& name) {
    if (name.size() >= sizeof name_buffer) {
        errno = ENAMETOOLONG;
        return -1;
    }
    SignalsHeld held;
    int fd = ::openat(dir_fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        std::memcpy(name_buffer, name.c_str(), name.size() + 1);
        directory = dir_fd;
        remembered = 1;
    }
    return fd;
}

bool temporary_file_rename(const std::string& target) {
    SignalsHeld held;
    if (!remembered || ::renameat(directory, name_buffer, directory, target.c_str()) != 0) return false;
    remembered = 0;
    return true;
}

bool temporary_file_publish(const std::string& target) {
    SignalsHeld held;
    if (!remembered) return false;
    // A second name for the file, which fails where the target exists, then
    // the first name removed. A file system without hard links takes a
    // rename, once the target is still seen missing.
    if (::linkat(directory, name_buffer, directory, target.c_str(), 0) == 0) {
        ::unlinkat(directory, name_buffer, 0);
    } else {
        struct stat st;
        if (errno == EEXIST || ::fstatat(directory, target.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            errno = EEXIST;
            return false;
        }
        if (::renameat(directory, name_buffer, directory, target.c_str()) != 0) return false;
    }
    remembered = 0;
    return true;
}

void temporary_file_remove() {
    SignalsHeld held;
    temporary_file_remove_now();
}

void temporary_file_remove_now() {
    if (!remembered) return;
    int saved = errno;
    ::unlinkat(directory, name_buffer, 0);
    remembered = 0;
    errno = saved;
}
