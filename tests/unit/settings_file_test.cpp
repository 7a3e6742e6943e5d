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

// The mask drops the file type from st_mode and keeps the permission bits with setuid, setgid and
// sticky, so results compare directly with values such as 0640.
mode_t mode_of(const std::string& path) {
    struct stat st;
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// The length is given because the text holds a zero byte, at which a plain C string would end. The
// literal is split after \x1A since a hex escape takes in every hex digit that follows, and the d
// would become part of it.
const std::string raw_bytes(
    "a\nb\rc\x1A"
    "d\0e\xFF",
    10);

// Runs a whole save and gives false if either the creation or the commit fails. The first byte
// goes through the byte call and the rest through the text call, so both are exercised in one
// file. The bytes must not be empty: bytes.size() - 1 would wrap round to a huge length.
bool save(const std::string& path, const std::string& bytes, bool replace = true) {
    SettingsFile* file = settings_create(path.c_str(), replace);
    if (file == nullptr) return false;
    settings_write_byte(file, static_cast<unsigned char>(bytes[0]));
    settings_write_text(file, bytes.data() + 1, bytes.size() - 1);
    return settings_commit(file);
}

// A directory lists its names in no fixed order, so they are sorted before comparing. Each name is
// followed by a space, which is why a lone file reads "qlst.cfg " in the expectations.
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
    // The result stays an int until it is compared: the last byte, 0xFF, must arrive as 255 and
    // not as -1, or the loop would end one byte early.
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

// The bytes land in the file named, a new one with the umask's mode, a
// replaced one with its own permission bits; nothing else is left.
TEST(FilesSettingsSave, BytesAndMode) {
    struct Case {
        const char* what;
        mode_t old_mode;  // 0: no file before
        bool relative;    // a path in the current directory
        mode_t mode;
    };
    const Case cases[] = {
        {"a new file", 0, false, 0640},
        {"a relative path", 0, true, 0640},
        {"a replaced file", 0604, false, 0604},
    };
    for (const Case& c : cases) {
        TempDir dir;
        InDirectory here(dir.path);
        if (c.old_mode != 0) dir.write("qlst.cfg", "old", c.old_mode);
        // The umask is set after the old file is written and put back before the checks, so it
        // acts on the save alone. A new file gets 0666 without 027, which is 0640. The replaced
        // file's 0604 would shrink to 0600 under this umask, so keeping it shows that the old bits
        // are restored in full.
        mode_t previous = umask(027);
        EXPECT_TRUE(save(c.relative ? "qlst.cfg" : dir / "qlst.cfg", raw_bytes)) << c.what;
        umask(previous);
        EXPECT_EQ(contents(dir / "qlst.cfg"), raw_bytes) << c.what;
        EXPECT_EQ(mode_of(dir / "qlst.cfg"), c.mode) << c.what;
        EXPECT_EQ(sorted_names(dir), "qlst.cfg ") << c.what;
    }
}

TEST(FilesSettingsSave, SymbolicLinkStaysALink) {
    TempDir dir;
    mkdir((dir / "real").c_str(), 0755);
    dir.write("real/target.cfg", "old", 0600);
    // The link's target is relative to the folder that holds the link. The test does not change
    // its current directory, so a save that resolved the target from there would miss the file.
    symlink("real/target.cfg", (dir / "qlst.cfg").c_str());
    symlink("qlst.cfg", (dir / "chain.cfg").c_str());  // a link to the link
    EXPECT_TRUE(save(dir / "chain.cfg", "new"));
    struct stat st;
    // lstat looks at the link itself. With stat the check would see the target, and a link
    // replaced by a regular file would go unnoticed.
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
    // This link names itself, so following it never reaches a file and the creation has to give
    // up.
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
        // The failure is armed before the save and strikes when that stage is reached. Whichever
        // stage it is, the old bytes and mode must survive and no temporary file may stay behind.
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

TEST(FilesSettingsSave, WithoutReplaceOnlyWhereThereIsNoFile) {
    TempDir dir;
    dir.write("qlst.cfg", "old");
    EXPECT_FALSE(save(dir / "qlst.cfg", "new", false));
    EXPECT_EQ(contents(dir / "qlst.cfg"), "old");
    EXPECT_TRUE(save(dir / "made.cfg", "new", false));
    EXPECT_EQ(contents(dir / "made.cfg"), "new");
    // A file that appears between the creation and the naming is kept.
    SettingsFile* file = settings_create((dir / "late.cfg").c_str(), false);
    ASSERT_NE(file, nullptr);
    // The name was free when the file was created, so a check made at that point cannot catch this
    // one. The commit itself has to refuse a name that is taken by now, and then clear away its
    // own temporary file.
    dir.write("late.cfg", "theirs");
    settings_write_text(file, "mine", 4);
    EXPECT_FALSE(settings_commit(file));
    EXPECT_EQ(contents(dir / "late.cfg"), "theirs");
    EXPECT_EQ(sorted_names(dir), "late.cfg made.cfg qlst.cfg ");
}

TEST(FilesSettingsSave, CompletesInTheFolderItOpenedThoughTheFolderMoves) {
    TempDir dir;
    mkdir((dir / "qlst").c_str(), 0755);
    dir.write("qlst/qlst.cfg", "old");
    for (bool fails : {false, true}) {
        // From here on the save must hold on to the folder itself and not its path, because after
        // the rename below the same path leads to a different, empty folder.
        SettingsFile* file = settings_create((dir / "qlst/qlst.cfg").c_str());
        ASSERT_NE(file, nullptr);
        // The folder is moved away and another put in its place.
        ASSERT_EQ(rename((dir / "qlst").c_str(), (dir / "moved").c_str()), 0);
        mkdir((dir / "qlst").c_str(), 0755);
        settings_write_text(file, "new", 3);
        if (fails) settings_fail_next(SettingsFailure::rename);
        EXPECT_EQ(settings_commit(file), !fails);
        EXPECT_EQ(contents(dir / "moved/qlst.cfg"), fails ? "old" : "new");
        // A single name in the moved folder means the temporary file was renamed or removed there,
        // also in the round where the rename fails.
        EXPECT_EQ(TempDir::names_of(dir / "moved"), std::vector<std::string>{"qlst.cfg"});
        EXPECT_TRUE(TempDir::names_of(dir / "qlst").empty());
        rmdir((dir / "qlst").c_str());
        ASSERT_EQ(rename((dir / "moved").c_str(), (dir / "qlst").c_str()), 0);
        dir.write("qlst/qlst.cfg", "old");
    }
}

TEST(FilesSettingsSave, MayReplace) {
    TempDir dir;
    dir.write("file.cfg", "x");
    mkdir((dir / "adir").c_str(), 0755);
    symlink("file.cfg", (dir / "link.cfg").c_str());
    struct Case {
        std::string path;
        bool may;
    };
    // A missing file may be written as long as its folder exists, which is what separates
    // missing.cfg from gone/qlst.cfg.
    const Case cases[] = {
        {dir / "file.cfg", true}, {dir / "link.cfg", true},       {dir / "missing.cfg", true},
        {dir / "adir", false},    {dir / "gone/qlst.cfg", false}, {"/dev/null", false},
    };
    for (const Case& c : cases) EXPECT_EQ(settings_may_replace(c.path.c_str()), c.may) << c.path;
    if (geteuid() != 0) {  // root may write anything
        chmod((dir / "file.cfg").c_str(), 0444);
        EXPECT_FALSE(settings_may_replace((dir / "file.cfg").c_str()));
        chmod((dir / "file.cfg").c_str(), 0644);
        // The file is writable again by now, but replacing it means making and renaming entries in
        // its folder, so a folder without write permission must be enough for a no.
        chmod(dir.path.c_str(), 0555);
        EXPECT_FALSE(settings_may_replace((dir / "file.cfg").c_str()));
        chmod(dir.path.c_str(), 0755);
    }
}

TEST(FilesSettingsSave, LeftoversOfKilledSavesAreRemovedOnceAMinuteOld) {
    TempDir dir;
    struct Case {
        const char* name;
        int age;  // seconds
        bool removed;
    };
    const Case cases[] = {
        {".qlst.cfg.Ab3dE9", 120, true},   {".qlst.cfg.Ab3dE8", 61, true},
        {".qlst.cfg.Ab3dE7", 10, false},  // a save still under way
        {".qlst.cfg.Ab3dE", 120, false},  // not a name a save gives
        {".qlst.cfg.Ab3-E9", 120, false},  {".qlst.cfg.Ab3dE9x", 120, false},
        {".other.cfg.Ab3dE9", 120, false}, {"qlst.cfg.Ab3dE9", 120, false},
    };
    // The time is read once so that all ages count from the same moment. Delay in the test makes
    // the files older, which cannot harm the 61 second row, and the 10 second row has 50 seconds
    // to spare.
    time_t now = time(nullptr);
    for (const Case& c : cases) {
        dir.write(c.name, "left");
        struct timespec times[2] = {{now - c.age, 0}, {now - c.age, 0}};
        utimensat(AT_FDCWD, (dir / c.name).c_str(), times, 0);
    }
    mkdir((dir / ".qlst.cfg.Dir123").c_str(), 0755);  // not a file
    // The folder's name and age both fit a leftover, so its type is the one thing that can spare
    // it.
    struct timespec old[2] = {{now - 120, 0}, {now - 120, 0}};
    utimensat(AT_FDCWD, (dir / ".qlst.cfg.Dir123").c_str(), old, 0);
    if (geteuid() == 0) {  // another user's
        dir.write(".qlst.cfg.Other1", "theirs");
        utimensat(AT_FDCWD, (dir / ".qlst.cfg.Other1").c_str(), old, 0);
        // Changing the owner leaves the modification time alone, so this file still counts as 120
        // seconds old and is kept for its owner.
        ASSERT_EQ(chown((dir / ".qlst.cfg.Other1").c_str(), 65534, 65534), 0);
    }
    // The clean-up happens as part of an ordinary save, and it concerns leftovers of the file
    // being saved: the one made for .other.cfg stays.
    EXPECT_TRUE(save(dir / "qlst.cfg", "new"));
    for (const Case& c : cases) {
        struct stat st;
        EXPECT_EQ(lstat((dir / c.name).c_str(), &st) != 0, c.removed) << c.name;
    }
    struct stat st;
    EXPECT_EQ(lstat((dir / ".qlst.cfg.Dir123").c_str(), &st), 0);
    if (geteuid() == 0) {
        EXPECT_EQ(lstat((dir / ".qlst.cfg.Other1").c_str(), &st), 0);
    }
}
