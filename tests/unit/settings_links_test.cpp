// The settings file's links: the protection rule of folders that are
// sticky and writable by all, and a planted link or file neither read nor
// written through.
#include "platform/files/settings_links.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/files/files.h"
#include "support/temp_dir.h"

namespace {

struct stat owned_by(uid_t uid, mode_t mode = S_IFLNK | 0777) {
    struct stat st = {};
    st.st_uid = uid;
    st.st_mode = mode;
    return st;
}

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(SettingsLinks, TheRuleOfStickyFoldersWritableByAll) {
    const uid_t user = 1000, other = 65534, folder_owner = 0;
    struct Case {
        mode_t folder_mode;
        uid_t link_owner;
        bool followed;
    };
    const Case cases[] = {
        {S_IFDIR | 01777, user, true},          // the follower's own link
        {S_IFDIR | 01777, folder_owner, true},  // the folder owner's link
        {S_IFDIR | 01777, other, false},        // planted by another user
        {S_IFDIR | 01773, other, false},        // write and search for all is enough
        {S_IFDIR | 00777, other, true},         // not sticky
        {S_IFDIR | 01775, other, true},         // not writable by all
    };
    for (const Case& c : cases) {
        EXPECT_EQ(may_be_used_in_folder(owned_by(c.link_owner), owned_by(folder_owner, c.folder_mode), user),
                  c.followed)
            << std::oct << c.folder_mode << " " << std::dec << c.link_owner;
    }
}

TEST(SettingsLinks, PlantedLinkIsNeitherReadNorWritten) {
    if (geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
    TempDir dir;
    mkdir((dir / "shared").c_str(), 0755);
    chmod((dir / "shared").c_str(), 01777);
    dir.write("target", "root's");
    for (const char* target : {"../target", "../made"}) {  // an existing file, and none
        std::string link = dir / "shared/qlst.cfg";
        ASSERT_EQ(symlink(target, link.c_str()), 0);
        ASSERT_EQ(lchown(link.c_str(), 65534, 65534), 0);
        EXPECT_EQ(settings_open_read(link.c_str()), nullptr) << target;
        EXPECT_EQ(settings_create(link.c_str()), nullptr) << target;
        PathAt at{link};
        EXPECT_FALSE(follow_settings_links(&at));
        EXPECT_EQ(errno, EACCES);
        // The user's own link there is followed.
        ASSERT_EQ(lchown(link.c_str(), 0, 0), 0);
        SettingsFile* read = settings_open_read(link.c_str());
        EXPECT_EQ(read != nullptr, std::string(target) == "../target");
        settings_close(read);
        unlink(link.c_str());
    }
    EXPECT_EQ(contents(dir / "target"), "root's");
    auto names = dir.names();
    EXPECT_EQ(names.size(), 2u);  // shared and target: nothing made
}

TEST(SettingsLinks, PlantedFileIsNeitherReadNorReplaced) {
    if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
    TempDir dir;
    mkdir((dir / "shared").c_str(), 0755);
    chmod((dir / "shared").c_str(), 01777);
    std::string path = dir / "shared/qlst.cfg";
    dir.write("shared/qlst.cfg", "planted");
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    EXPECT_EQ(settings_open_read(path.c_str()), nullptr);
    EXPECT_FALSE(settings_may_replace(path.c_str()));
    EXPECT_EQ(settings_create(path.c_str()), nullptr);
    EXPECT_EQ(contents(path), "planted");
    // The folder owner's file is used.
    ASSERT_EQ(chown(path.c_str(), 0, 0), 0);
    SettingsFile* read = settings_open_read(path.c_str());
    EXPECT_NE(read, nullptr);
    settings_close(read);
}
