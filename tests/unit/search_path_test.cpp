// The settings file search: the current directory, then PATH in order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/files/files.h"
#include "support/temp_dir.h"

namespace {

// Sets PATH for one scope, or removes it when value is null, and puts the earlier state back at
// the end. The environment belongs to the whole process, so two of these may be nested but must
// not overlap otherwise.
struct PathVariable {
    std::string previous;
    bool had;
    explicit PathVariable(const char* value) {
        const char* p = std::getenv("PATH");
        had = p != nullptr;
        // Copied before the setenv below, which may invalidate the pointer getenv gave.
        if (had) previous = p;
        if (value)
            setenv("PATH", value, 1);
        else
            unsetenv("PATH");
    }
    ~PathVariable() {
        if (had)
            setenv("PATH", previous.c_str(), 1);
        else
            unsetenv("PATH");
    }
};

}  // namespace

TEST(FilesSearchPath, CurrentDirectoryThenPathInOrder) {
    TempDir root;
    for (const char* d : {"cwd", "one", "two", "rel"}) mkdir((root / d).c_str(), 0755);
    InDirectory here(root / "cwd");
    std::string one = root / "one", two = root / "two";
    {
        PathVariable path((one + ":" + two).c_str());
        // Files are then added from the last place searched to the first, so each result must
        // change while the earlier files still exist.
        EXPECT_EQ(search_path("qlst.cfg"), "");
        root.write("two/qlst.cfg", "2");
        EXPECT_EQ(search_path("qlst.cfg"), two + "/qlst.cfg");
        root.write("one/qlst.cfg", "1");
        EXPECT_EQ(search_path("qlst.cfg"), one + "/qlst.cfg");
        root.write("cwd/qlst.cfg", "c");
        EXPECT_EQ(search_path("qlst.cfg"), root / "cwd/qlst.cfg");
        unlink((root / "cwd/qlst.cfg").c_str());
        mkdir((root / "cwd/qlst.cfg").c_str(), 0755);  // a directory of the name is passed over
        EXPECT_EQ(search_path("qlst.cfg"), one + "/qlst.cfg");
        mkdir((one + "/x").c_str(), 0755);
        unlink((one + "/qlst.cfg").c_str());
        mkfifo((one + "/qlst.cfg").c_str(), 0644);  // and so is a FIFO
        EXPECT_EQ(search_path("qlst.cfg"), two + "/qlst.cfg");
    }
    {
        // The current directory's qlst.cfg is still a directory, so the empty entries find nothing
        // there.
        PathVariable path(("::" + two + "/").c_str());  // empty entries, a trailing slash
        EXPECT_EQ(search_path("qlst.cfg"), two + "/qlst.cfg");
    }
    {
        root.write("rel/qlst.cfg", "r");
        PathVariable path("../rel");  // a relative entry gives an absolute path
        // The entry is joined to the current directory as it stands; the ".." is not folded away.
        EXPECT_EQ(search_path("qlst.cfg"), root / "cwd/../rel/qlst.cfg");
    }
    {
        PathVariable path(nullptr);
        EXPECT_EQ(search_path("qlst.cfg"), "");
    }
}
