// The current drive and directory in the program's form, also when the
// directory is deeper than a first buffer or has been removed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/files/files.h"
#include "support/temp_dir.h"

namespace {

constexpr int every = ATTR_READ_ONLY | ATTR_HIDDEN | ATTR_SYSTEM | ATTR_DIRECTORY | ATTR_ARCHIVED;

}  // namespace

TEST(FilesCurrentDirectory, DriveAndBackslashes) {
    EXPECT_EQ(current_disk(), 2);
    TempDir dir;
    std::string deep = dir.path;
    for (int k = 0; k < 12; k++) {  // longer than any first guess of a buffer
        deep += "/" + std::string(40, static_cast<char>('a' + k));
        mkdir(deep.c_str(), 0755);
    }
    {
        InDirectory here(deep);
        EXPECT_EQ(current_directory(), c_pattern(deep));
    }
    {
        InDirectory here("/");
        EXPECT_EQ(current_directory(), "C:\\");
    }
}

TEST(FilesCurrentDirectory, RemovedDirectoryFindsNothing) {
    TempDir dir;
    std::string gone = dir / "gone";
    mkdir(gone.c_str(), 0755);
    InDirectory here(gone);
    rmdir(gone.c_str());
    std::string cwd = current_directory();
    EXPECT_EQ(cwd, "C:.");
    FindRecord record;
    EXPECT_NE(find_first((cwd + "\\*.*").c_str(), every, &record), 0);
    EXPECT_NE(find_first("*.*", every, &record), 0);  // as the listing reads it
    EXPECT_EQ(settings_open_read("qlst.cfg"), nullptr);
}

TEST(FilesAbsolutePath, RelativeBelowTheCurrentDirectory) {
    TempDir dir;
    InDirectory here(dir.path);
    EXPECT_EQ(absolute_path("qlst.cfg"), dir / "qlst.cfg");
    EXPECT_EQ(absolute_path("../x/qlst.cfg"), dir / "../x/qlst.cfg");
    EXPECT_EQ(absolute_path("/etc/xdg/qlst/qlst.cfg"), "/etc/xdg/qlst/qlst.cfg");
    InDirectory root("/");
    EXPECT_EQ(absolute_path("qlst.cfg"), "/qlst.cfg");
}

// A path names a directory when it is one or links to one, in either
// separator, on drive C only.
TEST(FilesIsDirectory, Table) {
    TempDir dir;
    mkdir((dir / "d.x").c_str(), 0755);
    dir.write("f.txt", "");
    symlink("d.x", (dir / "to_d").c_str());
    symlink("f.txt", (dir / "to_f").c_str());
    symlink("missing", (dir / "dangling").c_str());
    struct Case {
        std::string path;
        bool directory;
    };
    const Case cases[] = {
        {dir / "d.x", true},
        {c_pattern(dir / "d.x"), true},
        {"c:" + dir.path + "/d.x/", true},
        {"D:" + dir.path, false},
        {dir / "f.txt", false},
        {dir / "to_d", true},
        {dir / "to_f", false},
        {dir / "dangling", false},
        {dir / "gone", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_directory(c.path.c_str()), c.directory) << c.path;
    InDirectory here(dir.path);
    EXPECT_TRUE(is_directory("C:"));
    EXPECT_TRUE(is_directory("."));
    EXPECT_TRUE(is_directory(".."));
}
