// The current drive and directory in the program's form, also when the
// directory is deeper than a first buffer or has been removed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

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

// A removed directory, which still opens and reads as empty, is a search
// that fails as for one that is not there.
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
    EXPECT_EQ(record.failure, "No such file or directory");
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
// separator, on drive C only; any other entry, links to nothing or to a
// loop among them, is an entry; the rest nothing. Many paths at once
// (threads from a threshold on) name what each names alone.
TEST(FilesPathKind, Table) {
    TempDir dir;
    mkdir((dir / "d.x").c_str(), 0755);
    dir.write("f.txt", "");
    symlink("d.x", (dir / "to_d").c_str());
    symlink("loop", (dir / "loop").c_str());
    symlink("missing", (dir / "dangling").c_str());
    std::string deep = dir.path;
    while (deep.size() < 1200) {  // beyond what a path may be at once
        deep += "/" + std::string(100, 'q');
        mkdir(deep.c_str(), 0755);
    }
    struct Case {
        std::string path;
        PathKind kind;
    };
    const Case cases[] = {
        {dir / "d.x", PathKind::directory},
        {"c:" + dir.path + "\\d.x\\", PathKind::directory},
        {dir / "to_d", PathKind::directory},
        {deep, PathKind::directory},
        {dir / "f.txt", PathKind::entry},
        {dir / "dangling", PathKind::entry},
        {dir / "loop", PathKind::entry},
        {dir / "f.txt/", PathKind::missing},
        {dir / "gone", PathKind::missing},
        {"D:" + dir.path, PathKind::missing},
        {"", PathKind::missing},
        {deep + "/gone", PathKind::missing},
    };
    std::vector<const char*> paths;
    for (int round = 0; round < 100; round++) {
        for (const Case& c : cases) paths.push_back(c.path.c_str());
    }
    std::vector<PathKind> kinds(paths.size());
    path_kinds(paths.data(), paths.size(), kinds.data());
    for (size_t k = 0; k < paths.size(); k++) {
        const Case& c = cases[k % std::size(cases)];
        if (k < std::size(cases)) {
            EXPECT_EQ(path_kind(c.path.c_str()), c.kind) << c.path;
        }
        EXPECT_EQ(kinds[k], c.kind) << c.path;
    }
}

// A directory in every spelling a path argument may have.
TEST(FilesPathKind, Directories) {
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
    for (const Case& c : cases) EXPECT_EQ(path_kind(c.path.c_str()) == PathKind::directory, c.directory) << c.path;
    InDirectory here(dir.path);
    EXPECT_EQ(path_kind("C:"), PathKind::directory);
    EXPECT_EQ(path_kind("."), PathKind::directory);
    EXPECT_EQ(path_kind(".."), PathKind::directory);
}
