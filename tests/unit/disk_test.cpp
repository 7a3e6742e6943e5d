// Drive figures: the file system of the pattern, and the drives that exist.
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include "platform/files/files.h"
#include "support/temp_dir.h"

TEST(FilesDiskFree, DrivesAndTheFileSystemOfThePattern) {
    TempDir dir;
    struct statvfs expected;
    ASSERT_EQ(statvfs(dir.path.c_str(), &expected), 0);
    {
        DiskInfo info;
        disk_free(drive_c, &info, (c_pattern(dir.path) + "\\*.*").c_str());
        EXPECT_EQ(info.sectors_per_unit, 1);
        EXPECT_EQ(info.total_units, static_cast<uint64_t>(expected.f_blocks));
        EXPECT_EQ(info.bytes_per_sector, static_cast<uint64_t>(expected.f_frsize));
        EXPECT_GT(info.total_units, 0u);
    }
    for (int drive : {0, 1, 3, 25, 26, -1}) {
        DiskInfo info;
        info.available_units = 7;
        disk_free(drive, &info, "C:\\*.*");
        EXPECT_EQ(info.sectors_per_unit, -1) << drive;
        EXPECT_EQ(info.available_units, 7u);  // nothing else written
    }
    struct statvfs root;
    ASSERT_EQ(statvfs("/", &root), 0);
    // A missing directory, and one whose file system has no size, describe "/".
    for (const char* pattern : {"C:\\no\\such\\dir\\*.*", "C:\\proc\\*.*", static_cast<const char*>(nullptr)}) {
        DiskInfo info;
        disk_free(drive_c, &info, pattern);
        EXPECT_EQ(info.sectors_per_unit, 1);
        EXPECT_EQ(info.total_units, static_cast<uint64_t>(root.f_blocks)) << (pattern ? pattern : "none");
    }
}
