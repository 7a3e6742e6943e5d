// The settings file's links: the rule of whose links and files are used,
// and a planted link or file neither read nor written through.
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

TEST(SettingsLinks, OnlyTheUsersAndRootsAreUsed) {
    const uid_t user = 1000, other = 65534;
    struct Case {
        uid_t user;
        uid_t owner;
        bool used;
    };
    const Case cases[] = {
        {user, user, true},    // the user's own
        {user, 0, true},       // root's
        {user, other, false},  // another user's, whatever folder it is in
        {0, 0, true},          // root's own
        {0, other, false},     // another user's, also for root
    };
    for (const Case& c : cases) {
        EXPECT_EQ(may_be_used_by(owned_by(c.owner), c.user), c.used) << c.user << " " << c.owner;
        EXPECT_EQ(may_be_used_by(owned_by(c.owner, S_IFREG | 0644), c.user), c.used) << c.user << " " << c.owner;
    }
}

TEST(SettingsLinks, PlantedLinkIsNeitherReadNorWritten) {
    if (geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
    TempDir dir;
    mkdir((dir / "shared").c_str(), 0755);
    dir.write("target", "root's");
    for (mode_t folder_mode : {01777, 0777, 0755}) {           // writable by all or not, sticky or not
        for (const char* target : {"../target", "../made"}) {  // an existing file, and none
            chmod((dir / "shared").c_str(), folder_mode);
            std::string link = dir / "shared/qlst.cfg";
            ASSERT_EQ(symlink(target, link.c_str()), 0);
            ASSERT_EQ(lchown(link.c_str(), 65534, 65534), 0);
            EXPECT_EQ(settings_open_read(link.c_str()), nullptr) << target << " " << std::oct << folder_mode;
            EXPECT_EQ(settings_create(link.c_str()), nullptr) << target << " " << std::oct << folder_mode;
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
    }
    EXPECT_EQ(contents(dir / "target"), "root's");
    auto names = dir.names();
    EXPECT_EQ(names.size(), 2u);  // shared and target: nothing made
}

TEST(SettingsLinks, PlantedFileIsNeitherReadNorReplaced) {
    if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
    TempDir dir;
    mkdir((dir / "shared").c_str(), 0755);
    chmod((dir / "shared").c_str(), 0777);  // not sticky: the rule holds in every folder
    std::string path = dir / "shared/qlst.cfg";
    dir.write("shared/qlst.cfg", "planted");
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    EXPECT_EQ(settings_open_read(path.c_str()), nullptr);
    EXPECT_FALSE(settings_may_replace(path.c_str()));
    EXPECT_EQ(settings_create(path.c_str()), nullptr);
    EXPECT_EQ(contents(path), "planted");
    // Root's file is used.
    ASSERT_EQ(chown(path.c_str(), 0, 0), 0);
    SettingsFile* read = settings_open_read(path.c_str());
    EXPECT_NE(read, nullptr);
    settings_close(read);
}
