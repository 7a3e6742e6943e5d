// The path arguments: their completion, the drive, the patterns shown and
// read, and the last one winning; the drive's figures.
#include "listing/run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "listing/state.h"
#include "platform/files/files.h"
#include "platform/files/test_seam.h"
#include "support/temp_dir.h"

// In a folder of known contents: an existing directory lists what is in
// it, whatever dots it holds; any other argument with a dot stays a
// pattern, and one without a dot is completed as a directory.
TEST(PathArgument, CompletionTable) {
    TempDir dir;
    for (const char* folder :
         {"lib", "work", "work/.config", "work/.config/nvim", "work/sources.list.d", "work/odd*"}) {
        mkdir((dir / folder).c_str(), 0755);
    }
    dir.write("work/a.txt", "a");
    symlink("sources.list.d", (dir / "work/link.d").c_str());
    InDirectory here(dir / "work");
    struct Case {
        const char* argument;
        const char* pattern;
        int drive;
    };
    const Case cases[] = {
        {"C:", "C:*.*", 2},
        {"C:\\OS2", "C:\\OS2\\*.*", 2},
        {"D:\\", "D:\\*.*", 3},
        {"OS2", "OS2\\*.*", 2},
        {"A*", "A*.*", 2},
        {"*", "*.*", 2},
        {"*.EXE", "*.EXE", 2},
        {"..\\SRC", "..\\SRC", 2},
        {"c:/usr/bin", "c:/usr/bin/*.*", 2},
        {"C:/tmp/", "C:/tmp/*.*", 2},
        {"/usr/bin", "/usr/bin/*.*", 2},
        {"/", "/*.*", 2},
        {"C:\\a/b", "C:\\a/b/*.*", 2},
        {"C:/a\\b", "C:/a\\b\\*.*", 2},
        {"b:", "b:*.*", 1},
        {"1:", "1:*.*", '1' - 'A'},
        {"[:", "[:*.*", 26},
        {"\x95:", "\x95:*.*", 0x95 - 'A'},  // a byte of 128 and up: a drive above Z
        {"x\\", "x\\*.*", 2},
        // A colon after the first two characters is part of a name.
        {"notes:v2.txt", "notes:v2.txt", 2},
        {"C:notes:v2.txt", "C:notes:v2.txt", 2},
        {"2026-01-01T10:00.log", "2026-01-01T10:00.log", 2},
        {"abc:", "abc:\\*.*", 2},
        // Existing directories with dots, a file, a pattern, a missing name.
        {"..", "..\\*.*", 2},
        {".", ".\\*.*", 2},
        {".config", ".config\\*.*", 2},
        {"../lib", "../lib/*.*", 2},
        {"sources.list.d", "sources.list.d\\*.*", 2},
        {"./.config/", "./.config/*.*", 2},
        {".config\\nvim", ".config\\nvim\\*.*", 2},
        {"C:.config", "C:.config\\*.*", 2},
        {"link.d", "link.d\\*.*", 2},
        {"a.txt", "a.txt", 2},
        {"*.txt", "*.txt", 2},
        {"missing.d", "missing.d", 2},
        {"D:.config", "D:.config", 3},
        {"odd*", "odd*\\*.*", 2},  // a directory, not the wildcard of a name without extension
    };
    for (const Case& c : cases) {
        ListedPath path;
        apply_path_argument(c.argument, &path);
        EXPECT_EQ(path.file_spec, c.pattern) << c.argument;
        EXPECT_EQ(path.pattern_read, c.pattern) << c.argument;
        EXPECT_EQ(path.drive, c.drive) << c.argument;
    }
}

TEST(PathArgument, LastOneWinsAndEmptyMeansCurrentDirectory) {
    ListedPath path;
    apply_path_argument("A:", &path);
    apply_path_argument("C:\\X", &path);
    EXPECT_EQ(path.drive, 2);
    EXPECT_EQ(path.file_spec, "C:\\X\\*.*");
    apply_path_argument("", &path);
    EXPECT_EQ(path.drive, 2);
    ASSERT_GE(path.file_spec.size(), 6u);
    EXPECT_EQ(path.file_spec.substr(0, 2), "C:");
    EXPECT_EQ(path.file_spec.substr(path.file_spec.size() - 4), "\\*.*");
    EXPECT_EQ(path.file_spec.find("\\\\"), std::string::npos);
    // Shown by its absolute path, read below "." until another path comes.
    EXPECT_EQ(path.pattern_read, "*.*");
    apply_path_argument("C:\\X", &path);
    EXPECT_EQ(path.pattern_read, "C:\\X\\*.*");
}

TEST(PathArgument, VeryLongArgumentIsKeptWhole) {
    std::string long_name(100000, 'a');
    ListedPath path;
    apply_path_argument(long_name.c_str(), &path);
    EXPECT_EQ(path.file_spec, long_name + "\\*.*");
}

// The drive's bytes are products of two 64-bit figures: a file system of
// more than 2^64 bytes (FUSE may report one) is a valid drive, its figures
// whole, never wrapped.
TEST(DriveFigures, BeyondSixtyFourBitsAreNotWrapped) {
    const uint64_t two_55 = uint64_t{1} << 55;
    struct Case {
        uint64_t available;
        uint64_t total;
        uint64_t sector;
    };
    const Case cases[] = {
        {two_55, two_55, 512},                 // exactly 2^64 bytes: once 0, an invalid drive
        {two_55 + 3, two_55 + 3, 512},         // 2^64 + 1,536: once 1,536
        {UINT64_MAX, UINT64_MAX, UINT64_MAX},  // the largest figures of all
        {120000000, 244000000, 4096},          // a disk of today, as before
    };
    for (const Case& c : cases) {
        DiskInfo info;
        info.available_units = c.available;
        info.total_units = c.total;
        info.bytes_per_sector = c.sector;
        info.sectors_per_unit = 1;
        disk_free_fake_for_test(&info);
        DriveFigures figures;
        EXPECT_TRUE(read_drive_info(drive_c, "*.*", &figures));
        EXPECT_TRUE(figures.total_bytes == static_cast<DriveBytes>(c.total) * c.sector) << c.total;
        EXPECT_TRUE(figures.free_bytes == static_cast<DriveBytes>(c.available) * c.sector) << c.available;
    }
    disk_free_fake_for_test(nullptr);
}
