// The settings file: both codings, the default file's bytes, short and odd
// files, round trips through save and load, which candidate is loaded and
// where a save writes.
#include "config/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/console/test_seam.h"
#include "support/default_settings.h"
#include "support/permission_override.h"
#include "support/saved_variables.h"

namespace fs = std::filesystem;

namespace {

// Runs each test in a fresh directory, with an empty PATH and the user's
// own folder and the system's below it, so the settings file is looked for
// only there.
class SettingsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        old_cwd = fs::current_path();
        dir = fs::temp_directory_path() / ("qlst-settings-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::current_path(dir);
        setenv("PATH", "", 1);
        setenv("HOME", (dir / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (dir / "system").c_str(), 1);
    }
    void TearDown() override {
        fs::current_path(old_cwd);
        fs::remove_all(dir);
    }
    // Writes a settings file at path below the test's directory, its
    // folders made.
    void write_at(const std::string& path, const std::vector<unsigned char>& bytes) {
        fs::create_directories((dir / path).parent_path());
        std::ofstream out(dir / path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<unsigned char> read_at(const std::string& path) {
        std::ifstream in(dir / path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The record edited, as the configuration program takes it: the file
    // found, else the defaults.
    Config load() {
        loaded = load_settings();
        return loaded.found() ? loaded.values : default_settings();
    }
    LoadedSettings loaded;
    SavedVariables variables;
    fs::path old_cwd, dir;
};

// A settings file whose first byte gives columns.
std::vector<unsigned char> file_of_columns(int columns) {
    auto bytes = default_settings_bytes();
    bytes[0] = static_cast<unsigned char>(encode_letter(columns));
    return bytes;
}

}  // namespace

TEST(SettingsCoding, LetterAndPlainRoundTrips) {
    struct Case {
        int value, letter_back, plain_back;
    };
    const Case cases[] = {{0, 0, 0},       {1, 1, 1},        {15, 15, 15},    {10, 10, 10},
                          {13, 13, 13},    {26, 26, 26},     {300, 44, 44},   {-5, -5, 251},
                          {200, -56, 200}, {-100, 156, 156}, {158, 158, 158}, {-97, -97, 159}};
    for (const Case& c : cases) {
        EXPECT_EQ(decode_letter(encode_letter(c.value)), c.letter_back) << c.value;
        EXPECT_EQ(decode_plain(encode_plain(c.value)), c.plain_back) << c.value;
    }
    EXPECT_EQ(decode_letter(-1), -98);
    EXPECT_EQ(decode_plain(-1), -1);
}

TEST_F(SettingsFile, DefaultsSaveAsTheEightyTwoDefaultBytes) {
    // With no file anywhere, to the user's own file, its folder made.
    Config values = load();
    EXPECT_EQ(settings_file_for(loaded), (dir / "config/qlst/qlst.cfg").string());
    SavedSettings saved = save_settings(values, loaded);
    EXPECT_EQ(saved.end, RunEnd::done);
    EXPECT_EQ(saved.path, (dir / "config/qlst/qlst.cfg").string());
    EXPECT_EQ(read_at("config/qlst/qlst.cfg"), default_settings_bytes());
    EXPECT_FALSE(fs::exists(dir / "qlst.cfg"));
    // The file that the build writes beside the program, and installs, is
    // the same.
    std::ifstream built(QLST_BUILT_DEFAULT_SETTINGS, std::ios::binary);
    ASSERT_TRUE(built.is_open()) << QLST_BUILT_DEFAULT_SETTINGS;
    EXPECT_EQ(std::vector<unsigned char>(std::istreambuf_iterator<char>(built), {}), read_at("config/qlst/qlst.cfg"));
}

TEST_F(SettingsFile, NoFileIsFoundNowhere) {
    // Nothing there, then a directory named like the file, passed over.
    for (bool directory : {false, true}) {
        if (directory) fs::create_directory(dir / "qlst.cfg");
        LoadedSettings none = load_settings();
        EXPECT_FALSE(none.found()) << directory;
        EXPECT_TRUE(none.path.empty()) << directory;
        EXPECT_EQ(settings_bytes(none.values), std::string(settings_bytes(Config{}))) << directory;
    }
}

TEST_F(SettingsFile, EmptyFileReadsEveryByteAsEndOfFile) {
    write_at("qlst.cfg", {});
    LoadedSettings loaded = load_settings();
    ASSERT_TRUE(loaded.found());
    EXPECT_EQ(loaded.path, "qlst.cfg");  // the current directory, read below "."
    const Config& config = loaded.values;

    for (int v : {config.columns, config.commas, config.clear_screen, config.auto_columns, config.sort_method,
                  config.pause, config.info1_colour.foreground, config.size_colour.background, config.reserved_1,
                  config.reserved_2, config.ext_colour[9].background, config.search_attributes})
        EXPECT_EQ(v, -98);
    EXPECT_EQ(config.min_files_3, -1);
    EXPECT_EQ(config.min_files_4, -1);
    EXPECT_EQ(config.min_files_6, -1);
    for (const auto& text : config.ext_name) EXPECT_STREQ(text, "");
}

TEST_F(SettingsFile, ShortFileLeavesTextsWithNoByteLeftEmptyAndCutsTheLastOne) {
    auto bytes = default_settings_bytes();
    bytes.resize(52 + 4);  // EXE and the C of CMD
    write_at("qlst.cfg", bytes);
    LoadedSettings loaded = load_settings();
    ASSERT_TRUE(loaded.found());
    EXPECT_STREQ(loaded.values.ext_name[0], "EXE");
    EXPECT_STREQ(loaded.values.ext_name[1], "C");
    EXPECT_STREQ(loaded.values.ext_name[2], "");  // nothing fills a text before its load
    EXPECT_EQ(loaded.values.search_attributes, 55);
}

TEST_F(SettingsFile, OddFilesLoadByTheCodingRules) {
    // 82 bytes of 0xFF, and a file of 1 MiB whose tail is ignored.
    write_at("qlst.cfg", std::vector<unsigned char>(82, 0xFF));
    Config config = load_settings().values;
    EXPECT_EQ(config.columns, 255 - 97);
    EXPECT_EQ(config.min_files_3, 255);
    EXPECT_STREQ(config.ext_name[9], "\xFF\xFF\xFF");

    auto big = default_settings_bytes();
    big.resize(1 << 20, 'z');
    write_at("qlst.cfg", big);
    config = load_settings().values;
    EXPECT_EQ(config.columns, 2);
    EXPECT_STREQ(config.ext_name[9], "GIF");
}

TEST_F(SettingsFile, ValuesRoundTripThroughSaveAndLoad) {
    Config config = load();
    config.min_files_3 = 10;
    config.min_files_4 = 13;
    config.min_files_6 = 26;
    config.border_colour = {200, -100};
    config.reserved_1 = 7;
    config.reserved_2 = -3;
    config.columns = 300;
    ASSERT_EQ(save_settings(config, loaded).end, RunEnd::done);
    config = load_settings().values;
    EXPECT_EQ(config.min_files_3, 10);
    EXPECT_EQ(config.min_files_4, 13);
    EXPECT_EQ(config.min_files_6, 26);
    EXPECT_EQ(config.border_colour.foreground, -56);
    EXPECT_EQ(config.border_colour.background, 156);
    EXPECT_EQ(config.reserved_1, 7);
    EXPECT_EQ(config.reserved_2, -3);
    EXPECT_EQ(config.columns, 44);
    EXPECT_EQ(config.directory_colour.foreground, 5);
    EXPECT_STREQ(config.ext_name[0], "EXE");
}

// A zero byte ends a text where it stands, and the save fills the text's
// place with zero bytes, so every later text keeps its place. Found by
// fuzzing: a text ended early was saved short, and every later text came
// back shifted.
TEST_F(SettingsFile, ShortTextsKeepTheirPlaceThroughSaveAndLoad) {
    struct Case {
        const char* what;
        size_t size;  // of the file: EXE becomes E, zero, E
        const char* texts[10];
        std::string saved;  // the 30 bytes of the texts saved
    };
    const Case cases[] = {
        {"the whole file",
         82,
         {"E", "CMD", "COM", "TXT", "CPP", "SYS", "BAT", "DOC", "BMP", "GIF"},
         std::string("E\0\0CMDCOMTXTCPPSYSBATDOCBMPGIF", 30)},
        {"the file cut after the C of CPP",
         52 + 3 * 4 + 1,
         {"E", "CMD", "COM", "TXT", "C", "", "", "", "", ""},
         std::string("E\0\0CMDCOMTXTC\0\0", 15) + std::string(15, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto bytes = default_settings_bytes();
        bytes[52 + 1] = 0;
        bytes.resize(c.size);
        write_at("qlst.cfg", bytes);
        Config config = load();
        for (int i = 0; i < 10; i++) EXPECT_STREQ(config.ext_name[i], c.texts[i]) << i;
        ASSERT_EQ(save_settings(config, loaded).end, RunEnd::done);
        auto saved = read_at("qlst.cfg");
        ASSERT_EQ(saved.size(), 82u);
        EXPECT_EQ(std::string(saved.begin() + 52, saved.end()), c.saved);
        config = load();
        for (int i = 0; i < 10; i++) EXPECT_STREQ(config.ext_name[i], c.texts[i]) << i;
    }
}

TEST_F(SettingsFile, FirstCandidateThatCanBeReadIsLoaded) {
    setenv("PATH", (dir / "p1").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", ("rel:" + (dir / "s1").string() + "::" + (dir / "s2").string()).c_str(), 1);
    // Each place holds a file of its own column count; each is removed in
    // turn, so the next place answers.
    struct Place {
        const char* file;
        int columns;
    };
    const Place places[] = {{"qlst.cfg", 6},
                            {"config/qlst/qlst.cfg", 4},
                            {"p1/qlst.cfg", 3},
                            {"s1/qlst/qlst.cfg", 2},
                            {"s2/qlst/qlst.cfg", 5}};
    write_at("rel/qlst/qlst.cfg", file_of_columns(9));  // a relative XDG entry is never looked at
    for (const Place& p : places) write_at(p.file, file_of_columns(p.columns));
    for (const Place& p : places) {
        LoadedSettings loaded = load_settings();
        ASSERT_TRUE(loaded.found()) << p.file;
        EXPECT_EQ(loaded.values.columns, p.columns) << p.file;
        EXPECT_EQ(loaded.path, std::string(p.file) == "qlst.cfg" ? "qlst.cfg" : (dir / p.file).string());
        EXPECT_EQ(loaded.system_default, std::string(p.file).rfind('s', 0) == 0) << p.file;
        fs::remove(dir / p.file);
        // What cannot be read in its place is passed over.
        if (std::string(p.file) == "qlst.cfg") {
            fs::create_directory(dir / p.file);
        } else if (std::string(p.file) == "p1/qlst.cfg") {
            ASSERT_EQ(mkfifo((dir / p.file).c_str(), 0644), 0);
        }
    }
    EXPECT_FALSE(load_settings().found());
}

TEST_F(SettingsFile, FileThatCannotBeReadIsPassedOverAndNeverReplaced) {
    WithoutPermissionOverride as_any_user;
    if (!as_any_user.in_effect()) GTEST_SKIP() << "root's permission override could not be left out";
    write_at("config/qlst/qlst.cfg", file_of_columns(4));
    fs::permissions(dir / "config/qlst/qlst.cfg", fs::perms::owner_write);
    write_at("system/qlst/qlst.cfg", file_of_columns(3));
    Config config = load();
    EXPECT_EQ(config.columns, 3);
    EXPECT_EQ(save_settings(config, loaded).end, RunEnd::settings_not_opened);
    fs::permissions(dir / "config/qlst/qlst.cfg", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(read_at("config/qlst/qlst.cfg"), file_of_columns(4));
}

TEST_F(SettingsFile, WhereASaveWrites) {
    struct Case {
        const char* name;
        std::vector<std::string> files;  // made before the load, each with its own column count
        const char* written;             // empty: the save fails, every file as it was
    };
    const Case cases[] = {
        {"the file loaded", {"qlst.cfg"}, "qlst.cfg"},
        {"the user's own file loaded", {"config/qlst/qlst.cfg"}, "config/qlst/qlst.cfg"},
        {"a file on PATH", {"p1/qlst.cfg"}, "p1/qlst.cfg"},
        {"the system's default: the user's own file", {"system/qlst/qlst.cfg"}, "config/qlst/qlst.cfg"},
        {"no file anywhere: the user's own file", {}, "config/qlst/qlst.cfg"},
        // The user's own place holds something that was passed over.
        {"a directory where the user's file goes", {"config/qlst/qlst.cfg/", "system/qlst/qlst.cfg"}, ""},
        {"a folder of the user's that is a file", {"config/qlst", "system/qlst/qlst.cfg"}, ""},
    };
    int columns = 2;
    for (const Case& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::current_path(dir);
        setenv("PATH", (dir / "p1").c_str(), 1);
        std::vector<std::vector<unsigned char>> before;
        for (const std::string& file : c.files) {
            if (file.back() == '/') {
                fs::create_directories(dir / file);
                before.emplace_back();
            } else {
                before.push_back(file_of_columns(++columns));
                write_at(file, before.back());
            }
        }
        Config config = load();
        config.pause = 0;  // a change, so the file written shows it
        SavedSettings saved = save_settings(config, loaded);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(saved.end, c.written[0] != '\0' ? RunEnd::done : RunEnd::settings_not_opened);
        std::string written = c.written;
        if (!written.empty()) {
            EXPECT_EQ(saved.path, written == "qlst.cfg" ? written : (dir / written).string());
        }
        for (size_t k = 0; k < c.files.size(); k++) {
            if (c.files[k] == c.written || c.files[k].back() == '/') continue;
            EXPECT_EQ(read_at(c.files[k]), before[k]) << c.files[k];
        }
        if (!written.empty()) {
            std::vector<unsigned char> saved = read_at(written);
            ASSERT_EQ(saved.size(), 82u);
            EXPECT_EQ(saved[5], encode_letter(0));  // pause
        }
    }
}

TEST_F(SettingsFile, ASaveCopiesTheSystemsDefaultOnlyWhileNothingChanged) {
    // A short default: what counts is the record as its load left it.
    auto short_default = file_of_columns(3);
    short_default.resize(60);
    for (const auto& bytes : {file_of_columns(3), short_default}) {
        write_at("system/qlst/qlst.cfg", bytes);
        Config config = load();
        EXPECT_TRUE(save_copies_system_default(config, loaded));
        config.pause = 0;
        EXPECT_FALSE(save_copies_system_default(config, loaded));
        config.pause = 1;
        EXPECT_TRUE(save_copies_system_default(config, loaded));
        config.ext_name[9][0] ^= 1;  // the last text counts too
        EXPECT_FALSE(save_copies_system_default(config, loaded));
    }
    // Any other file loaded, or none: every save writes.
    write_at("qlst.cfg", file_of_columns(3));
    Config config = load();
    EXPECT_FALSE(save_copies_system_default(config, loaded));
    fs::remove_all(dir / "qlst.cfg");
    fs::remove_all(dir / "system");
    config = load();
    ASSERT_FALSE(loaded.found());
    EXPECT_FALSE(save_copies_system_default(config, loaded));
}
