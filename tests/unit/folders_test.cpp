// Folders made as mkdir -p makes them, never through someone else's folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/files/files.h"
#include "support/temp_dir.h"

namespace {

// Checks which folders make_folders creates, with what permissions, and which paths it refuses;
// is_folder then looks at the disk, following links.
bool is_folder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

TEST(FilesFolders, MadeAsMkdirPDoes) {
    TempDir dir;
    // Fixes the permissions expected below: 0777 without the bits of 027 is 0750. The mask belongs
    // to the process, so it is put back right after the call.
    mode_t previous = umask(027);
    EXPECT_TRUE(make_folders(dir / "a/b//c/"));
    umask(previous);
    EXPECT_TRUE(is_folder(dir / "a/b/c"));
    struct stat st;
    ASSERT_EQ(stat((dir / "a/b").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0750u);
    EXPECT_TRUE(make_folders(dir / "a/b/c"));  // already there
    symlink("a/b", (dir / "link").c_str());
    EXPECT_TRUE(make_folders(dir / "link/d"));  // through a link to a folder
    // The link points to a/b, so the new folder lands there.
    EXPECT_TRUE(is_folder(dir / "a/b/d"));
    dir.write("file", "x");
    EXPECT_FALSE(make_folders(dir / "file/e"));
    EXPECT_FALSE(make_folders(dir / "file"));
    EXPECT_FALSE(make_folders("relative/folder"));
    EXPECT_FALSE(make_folders(""));
}

TEST(FilesFolders, NeverThroughAnotherUsersFolder) {
    if (geteuid() != 0) GTEST_SKIP() << "giving a folder to another user needs root";
    TempDir dir;
    mkdir((dir / "theirs").c_str(), 0777);
    ASSERT_EQ(chown((dir / "theirs").c_str(), 65534, 65534), 0);
    // Refused although it exists, unlike a/b/c above: the owner counts for the last folder too.
    EXPECT_FALSE(make_folders(dir / "theirs"));
    EXPECT_FALSE(make_folders(dir / "theirs/qlst"));
    EXPECT_FALSE(is_folder(dir / "theirs/qlst"));
    ASSERT_EQ(chown((dir / "theirs").c_str(), 0, 0), 0);  // root's is trusted
    EXPECT_TRUE(make_folders(dir / "theirs/qlst"));
}
