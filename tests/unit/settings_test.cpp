// The settings file: both codings, the default file's bytes, short and odd
// files, and round trips through save and load.
#include "config/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The default file as its hexadecimal listing gives it.
std::vector<unsigned char> default_file_bytes() {
    std::vector<unsigned char> bytes = {0x63, 0x62, 0x61, 0x62, 0x63, 0x62, 0x14, 0x2D, 0x5A, 0x69, 0x61, 0x66, 0x61,
                                        0x62, 0x61, 0x66, 0x61, 0x63, 0x61, 0x62, 0x61, 0x65, 0x61, 0x6F, 0x61, 0x6D,
                                        0x61, 0x68, 0x61, 0x61, 0x61, 0x6C, 0x61, 0x6D, 0x61, 0x6B, 0x61, 0x70, 0x61,
                                        0x6A, 0x61, 0x64, 0x61, 0x6F, 0x61, 0x65, 0x61, 0x68, 0x61, 0x67, 0x61, 0x98};
    for (char c : std::string("EXECMDCOMTXTCPPSYSBATDOCBMPGIF")) bytes.push_back(static_cast<unsigned char>(c));
    return bytes;
}

// Runs each test in a fresh directory with an empty PATH, so the settings
// file is looked for only there.
class SettingsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        old_cwd = fs::current_path();
        dir = fs::temp_directory_path() / ("qlst-settings-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::current_path(dir);
        const char* path = std::getenv("PATH");
        old_path = path ? path : "";
        setenv("PATH", "", 1);
        config = Config{};
    }
    void TearDown() override {
        fs::current_path(old_cwd);
        setenv("PATH", old_path.c_str(), 1);
        fs::remove_all(dir);
    }
    void write_file(const std::vector<unsigned char>& bytes) {
        std::ofstream out(dir / "qlst.cfg", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<unsigned char> read_file() {
        std::ifstream in(dir / "qlst.cfg", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path old_cwd, dir;
    std::string old_path;
};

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
    apply_default_settings();
    EXPECT_EQ(config.config_path, "qlst.cfg");
    save_settings();
    EXPECT_EQ(read_file(), default_file_bytes());
}

TEST_F(SettingsFile, MissingFileLeavesTheRecordAndReportsOne) {
    config.columns = 4;
    EXPECT_EQ(load_settings(), 1);
    EXPECT_EQ(config.columns, 4);
    EXPECT_TRUE(config.config_path.empty());
}

TEST_F(SettingsFile, DirectoryNamedLikeTheFileIsPassedOver) {
    fs::create_directory(dir / "qlst.cfg");
    EXPECT_EQ(load_settings(), 1);
}

TEST_F(SettingsFile, EmptyFileReadsEveryByteAsEndOfFile) {
    write_file({});
    ASSERT_EQ(load_settings(), 0);
    EXPECT_EQ(config.config_path, (dir / "qlst.cfg").string());
    for (int v : {config.columns, config.commas, config.clear_screen, config.auto_columns, config.sort_method,
                  config.pause, config.info1_colour.foreground, config.size_colour.background, config.reserved_1,
                  config.reserved_2, config.ext_colour[9].background, config.search_attributes})
        EXPECT_EQ(v, -98);
    EXPECT_EQ(config.min_files_3, -1);
    EXPECT_EQ(config.min_files_4, -1);
    EXPECT_EQ(config.min_files_6, -1);
    for (const auto& text : config.ext_name) EXPECT_STREQ(text, "");
}

TEST_F(SettingsFile, ShortFileKeepsTextsWithNoByteLeftAndCutsTheLastOne) {
    auto bytes = default_file_bytes();
    bytes.resize(52 + 4);  // EXE and the C of CMD
    write_file(bytes);
    std::strcpy(config.ext_name[2], "OLD");
    ASSERT_EQ(load_settings(), 0);
    EXPECT_STREQ(config.ext_name[0], "EXE");
    EXPECT_STREQ(config.ext_name[1], "C");
    EXPECT_STREQ(config.ext_name[2], "OLD");
    EXPECT_EQ(config.search_attributes, 55);
}

TEST_F(SettingsFile, OddFilesLoadByTheCodingRules) {
    // 82 bytes of 0xFF, and a file of 1 MiB whose tail is ignored.
    write_file(std::vector<unsigned char>(82, 0xFF));
    ASSERT_EQ(load_settings(), 0);
    EXPECT_EQ(config.columns, 255 - 97);
    EXPECT_EQ(config.min_files_3, 255);
    EXPECT_STREQ(config.ext_name[9], "\xFF\xFF\xFF");

    auto big = default_file_bytes();
    big.resize(1 << 20, 'z');
    write_file(big);
    ASSERT_EQ(load_settings(), 0);
    EXPECT_EQ(config.columns, 2);
    EXPECT_STREQ(config.ext_name[9], "GIF");
}

TEST_F(SettingsFile, ValuesRoundTripThroughSaveAndLoad) {
    apply_default_settings();
    config.min_files_3 = 10;
    config.min_files_4 = 13;
    config.min_files_6 = 26;
    config.border_colour = {200, -100};
    config.reserved_1 = 7;
    config.reserved_2 = -3;
    config.columns = 300;
    save_settings();
    config = Config{};
    ASSERT_EQ(load_settings(), 0);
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

// Found by fuzzing: a text ended early by a zero byte was saved short, and
// every later text came back shifted.
TEST_F(SettingsFile, ShortTextsKeepTheirPlaceThroughSaveAndLoad) {
    auto bytes = default_file_bytes();
    bytes[52 + 1] = 0;             // "E", zero, "E"
    bytes.resize(52 + 3 * 4 + 1);  // "C" of CPP, then nothing
    write_file(bytes);
    ASSERT_EQ(load_settings(), 0);
    save_settings();
    auto saved = read_file();
    ASSERT_EQ(saved.size(), 82u);
    const unsigned char texts[] = "E\0\0CMDCOMTXTC\0\0";
    EXPECT_TRUE(std::equal(texts, texts + 15, saved.begin() + 52));
    config = Config{};
    ASSERT_EQ(load_settings(), 0);
    const char* const expected[10] = {"E", "CMD", "COM", "TXT", "C", "", "", "", "", ""};
    for (int i = 0; i < 10; i++) EXPECT_STREQ(config.ext_name[i], expected[i]) << i;
}

TEST_F(SettingsFile, ZeroByteInATextEndsItAndTheSaveFillsItsPlace) {
    auto bytes = default_file_bytes();
    bytes[53] = 0;  // EXE becomes E
    write_file(bytes);
    ASSERT_EQ(load_settings(), 0);
    EXPECT_STREQ(config.ext_name[0], "E");
    save_settings();
    auto saved = read_file();
    EXPECT_EQ(saved.size(), 82u);
    EXPECT_EQ(std::string(saved.begin() + 52, saved.begin() + 58), std::string("E\0\0CMD", 6));
}
