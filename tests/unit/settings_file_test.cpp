// Raw-byte settings file reading and the atomic save, its failures included.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/files/files.h"
#include "platform/files/test_seam.h"
#include "support/temp_dir.h"

namespace {

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

mode_t mode_of(const std::string& path) {
    struct stat st;
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

const std::string raw_bytes(
    "a\nb\rc\x1A"
    "d\0e\xFF",
    10);

bool save(const std::string& path, const std::string& bytes) {
    SettingsFile* file = settings_create(path.c_str());
    if (file == nullptr) return false;
    settings_write_byte(file, static_cast<unsigned char>(bytes[0]));
    settings_write_text(file, bytes.data() + 1, bytes.size() - 1);
    return settings_commit(file);
}

std::string sorted_names(const TempDir& dir) {
    auto names = dir.names();
    std::sort(names.begin(), names.end());
    std::string text;
    for (const auto& n : names) text += n + " ";
    return text;
}

}  // namespace

TEST(FilesSettingsRead, RawBytesThenEnd) {
    TempDir dir;
    dir.write("qlst.cfg", raw_bytes);
    SettingsFile* file = settings_open_read((dir / "qlst.cfg").c_str());
    ASSERT_NE(file, nullptr);
    std::string back;
    for (int c; (c = settings_read_byte(file)) != -1;) back += static_cast<char>(c);
    EXPECT_EQ(back, raw_bytes);
    EXPECT_EQ(settings_read_byte(file), -1);
    settings_close(file);
}

TEST(FilesSettingsRead, WhatCannotBeReadIsNoFile) {
    TempDir dir;
    mkdir((dir / "adir").c_str(), 0755);
    mkfifo((dir / "fifo").c_str(), 0644);  // must not block
    for (const char* name : {"missing", "adir", "fifo"})
        EXPECT_EQ(settings_open_read((dir / name).c_str()), nullptr) << name;
}

TEST(FilesSettingsSave, NewFileGetsTheUmaskMode) {
    TempDir dir;
    mode_t previous = umask(027);
    EXPECT_TRUE(save(dir / "qlst.cfg", raw_bytes));
    umask(previous);
    EXPECT_EQ(contents(dir / "qlst.cfg"), raw_bytes);
    EXPECT_EQ(mode_of(dir / "qlst.cfg"), 0640u);
    EXPECT_EQ(sorted_names(dir), "qlst.cfg ");
}

TEST(FilesSettingsSave, RelativePathInTheCurrentDirectory) {
    TempDir dir;
    InDirectory here(dir.path);
    EXPECT_TRUE(save("qlst.cfg", "new"));
    EXPECT_EQ(contents(dir / "qlst.cfg"), "new");
    EXPECT_EQ(sorted_names(dir), "qlst.cfg ");
}

TEST(FilesSettingsSave, ReplacingKeepsThePermissionBits) {
    TempDir dir;
    dir.write("qlst.cfg", "old", 0604);
    EXPECT_TRUE(save(dir / "qlst.cfg", raw_bytes));
    EXPECT_EQ(contents(dir / "qlst.cfg"), raw_bytes);
    EXPECT_EQ(mode_of(dir / "qlst.cfg"), 0604u);
    EXPECT_EQ(sorted_names(dir), "qlst.cfg ");
}

TEST(FilesSettingsSave, SymbolicLinkStaysALink) {
    TempDir dir;
    mkdir((dir / "real").c_str(), 0755);
    dir.write("real/target.cfg", "old", 0600);
    symlink("real/target.cfg", (dir / "qlst.cfg").c_str());
    symlink("qlst.cfg", (dir / "chain.cfg").c_str());  // a link to the link
    EXPECT_TRUE(save(dir / "chain.cfg", "new"));
    struct stat st;
    ASSERT_EQ(lstat((dir / "qlst.cfg").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(lstat((dir / "chain.cfg").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(contents(dir / "real/target.cfg"), "new");
    EXPECT_EQ(mode_of(dir / "real/target.cfg"), 0600u);
    EXPECT_EQ(sorted_names(dir), "chain.cfg qlst.cfg real ");

    symlink((dir / "real/made.cfg").c_str(), (dir / "dangling.cfg").c_str());  // absolute, target missing
    EXPECT_TRUE(save(dir / "dangling.cfg", "made"));
    ASSERT_EQ(lstat((dir / "dangling.cfg").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(contents(dir / "real/made.cfg"), "made");
}

TEST(FilesSettingsSave, WhatCannotBeCreatedGivesNull) {
    TempDir dir;
    mkdir((dir / "adir").c_str(), 0755);
    symlink("loop", (dir / "loop").c_str());
    for (const char* name : {"missing/qlst.cfg", "adir", "loop"})
        EXPECT_EQ(settings_create((dir / name).c_str()), nullptr) << name;
    EXPECT_EQ(settings_create(""), nullptr);
    EXPECT_EQ(settings_create("/dev/null"), nullptr);  // never replaces a device
    EXPECT_EQ(sorted_names(dir), "adir loop ");
}

TEST(FilesSettingsSave, EveryFailingStageLeavesTheOldFile) {
    for (SettingsFailure stage :
         {SettingsFailure::write, SettingsFailure::sync, SettingsFailure::close, SettingsFailure::rename}) {
        TempDir dir;
        dir.write("qlst.cfg", raw_bytes, 0640);
        settings_fail_next(stage);
        EXPECT_FALSE(save(dir / "qlst.cfg", "new bytes")) << static_cast<int>(stage);
        EXPECT_EQ(contents(dir / "qlst.cfg"), raw_bytes);
        EXPECT_EQ(mode_of(dir / "qlst.cfg"), 0640u);
        EXPECT_EQ(sorted_names(dir), "qlst.cfg ") << static_cast<int>(stage);
        // The failure was for one save only.
        EXPECT_TRUE(save(dir / "qlst.cfg", "next"));
        EXPECT_EQ(contents(dir / "qlst.cfg"), "next");
    }
}
