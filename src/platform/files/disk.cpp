// Drive figures: statvfs of the directory the pattern names when it exists
// and reports a size, else of "/". Only drive C exists.
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/files.h"
#include "platform/files/path_at.h"
#include "platform/files/posix_paths.h"
#include "platform/files/test_seam.h"

namespace {

bool query(const char* path, struct statvfs* out) {
    if (statvfs(path, out) != 0) {
        // A path longer than the system takes is asked about through its
        // open directory.
        if (errno != ENAMETOOLONG) return false;
        int fd = open_directory(path);
        if (fd < 0) return false;
        bool answered = fstatvfs(fd, out) == 0;
        close(fd);
        if (!answered) return false;
    }
    return out->f_blocks > 0;
}

bool faked = false;
DiskInfo fake_figures;

}  // namespace

void disk_free_fake_for_test(const DiskInfo* figures) {
    faked = figures != nullptr;
    if (faked) fake_figures = *figures;
}

void disk_free(int drive, DiskInfo* info, const char* pattern) {
    if (drive != drive_c) {
        info->sectors_per_unit = -1;
        return;
    }
    if (faked) {
        *info = fake_figures;
        return;
    }
    struct statvfs figures {};
    PosixPattern parts;
    bool found = pattern != nullptr && pattern_to_posix(pattern, &parts) && query(parts.directory.c_str(), &figures);
    if (!found && statvfs("/", &figures) != 0) {
        info->sectors_per_unit = -1;
        return;
    }
    unsigned long unit = figures.f_frsize != 0 ? figures.f_frsize : figures.f_bsize;
    info->available_units = static_cast<uint64_t>(figures.f_bavail);
    info->total_units = static_cast<uint64_t>(figures.f_blocks);
    info->bytes_per_sector = static_cast<uint64_t>(unit);
    info->sectors_per_unit = 1;
}
