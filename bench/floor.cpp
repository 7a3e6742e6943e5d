// The floor of a directory listing: read every entry of one directory and
// stat it, nothing else. A lister cannot be faster than this.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : ".";
    DIR* dir = opendir(path);
    if (!dir) {
        std::perror(path);
        return 1;
    }
    int fd = dirfd(dir);
    long count = 0;
    long long bytes = 0;
    while (const dirent* entry = readdir(dir)) {
        struct stat st;
        if (fstatat(fd, entry->d_name, &st, 0) != 0 && fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        count++;
        bytes += st.st_size;
    }
    closedir(dir);
    // One line, so the work cannot be optimised away.
    std::printf("%ld %lld\n", count, bytes);
    return 0;
}
