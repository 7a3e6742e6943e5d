// Path splitting into drive, directory, name and extension.
#include "support/split_path.h"

#include <gtest/gtest.h>

TEST(SplitPath, Table) {
    struct Case {
        const char* path;
        const char* drive;
        const char* directory;
        const char* name;
        const char* extension;
    };
    // In every row the four parts joined in order give the path back, so separators and dots are
    // kept. The extension runs from the last dot of the last component: "a.b.c" gives "a.b" and
    // ".c", and ".profile" leaves the name empty. A last component of "." or ".." belongs to the
    // directory instead.
    const Case cases[] = {
        {"C:\\OS2\\CMD.EXE", "C:", "\\OS2\\", "CMD", ".EXE"},
        {"README", "", "", "README", ""},
        {"a.b.c", "", "", "a.b", ".c"},
        {".profile", "", "", "", ".profile"},
        {"x/y/.bashrc", "", "x/y/", "", ".bashrc"},
        {".", "", ".", "", ""},
        {"..", "", "..", "", ""},
        {"C:\\DIR\\..", "C:", "\\DIR\\..", "", ""},
        {"name.", "", "", "name", "."},
        {"D:file.txt", "D:", "", "file", ".txt"},
        {"dir.d/file", "", "dir.d/", "file", ""},
    };
    for (const Case& c : cases) {
        SplitPath parts;
        split_path(c.path, &parts);
        EXPECT_EQ(parts.drive, c.drive) << c.path;
        EXPECT_EQ(parts.directory, c.directory) << c.path;
        EXPECT_EQ(parts.name, c.name) << c.path;
        EXPECT_EQ(parts.extension, c.extension) << c.path;
    }
}
