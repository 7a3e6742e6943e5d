// The command line: switch letters and the completion of path arguments.
#include "listing/run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "config/settings.h"
#include "listing/state.h"
#include "support/temp_dir.h"

namespace {

void reset_config() {
    config = Config{};
    apply_default_settings();
}

}  // namespace

// In a folder of known contents: an existing directory lists what is in
// it, whatever dots it holds; any other argument with a dot stays a
// pattern, and one without a dot is completed as a directory.
TEST(PathArgument, CompletionTable) {
    TempDir dir;
    for (const char* folder :
         {"lib", "work", "work/.config", "work/.config/nvim", "work/sources.list.d", "work/odd*"}) {
        mkdir((dir / folder).c_str(), 0755);
    }
    dir.write("work/a.txt", "a");
    symlink("sources.list.d", (dir / "work/link.d").c_str());
    InDirectory here(dir / "work");
    struct Case {
        const char* argument;
        const char* pattern;
        int drive;
    };
    const Case cases[] = {
        {"C:", "C:*.*", 2},
        {"C:\\OS2", "C:\\OS2\\*.*", 2},
        {"D:\\", "D:\\*.*", 3},
        {"OS2", "OS2\\*.*", 2},
        {"A*", "A*.*", 2},
        {"*", "*.*", 2},
        {"*.EXE", "*.EXE", 2},
        {"..\\SRC", "..\\SRC", 2},
        {"c:/usr/bin", "c:/usr/bin/*.*", 2},
        {"C:/tmp/", "C:/tmp/*.*", 2},
        {"/usr/bin", "/usr/bin/*.*", 2},
        {"/", "/*.*", 2},
        {"C:\\a/b", "C:\\a/b/*.*", 2},
        {"C:/a\\b", "C:/a\\b\\*.*", 2},
        {"b:", "b:*.*", 1},
        {"1:", "1:*.*", '1' - 'A'},
        {"[:", "[:*.*", 26},
        {"\x95:", "\x95:*.*", 0x95 - 'A'},  // a byte of 128 and up: a drive above Z
        {"x\\", "x\\*.*", 2},
        // A colon after the first two characters is part of a name.
        {"notes:v2.txt", "notes:v2.txt", 2},
        {"C:notes:v2.txt", "C:notes:v2.txt", 2},
        {"2026-01-01T10:00.log", "2026-01-01T10:00.log", 2},
        {"abc:", "abc:\\*.*", 2},
        // Existing directories with dots, a file, a pattern, a missing name.
        {"..", "..\\*.*", 2},
        {".", ".\\*.*", 2},
        {".config", ".config\\*.*", 2},
        {"../lib", "../lib/*.*", 2},
        {"sources.list.d", "sources.list.d\\*.*", 2},
        {"./.config/", "./.config/*.*", 2},
        {".config\\nvim", ".config\\nvim\\*.*", 2},
        {"C:.config", "C:.config\\*.*", 2},
        {"link.d", "link.d\\*.*", 2},
        {"a.txt", "a.txt", 2},
        {"*.txt", "*.txt", 2},
        {"missing.d", "missing.d", 2},
        {"D:.config", "D:.config", 3},
        {"odd*", "odd*\\*.*", 2},  // a directory, not the wildcard of a name without extension
    };
    for (const Case& c : cases) {
        drive = no_drive;
        apply_path_argument(c.argument);
        EXPECT_EQ(file_spec, c.pattern) << c.argument;
        EXPECT_EQ(drive, c.drive) << c.argument;
    }
}

TEST(PathArgument, LastOneWinsAndEmptyMeansCurrentDirectory) {
    apply_path_argument("A:");
    apply_path_argument("C:\\X");
    EXPECT_EQ(drive, 2);
    EXPECT_EQ(file_spec, "C:\\X\\*.*");
    apply_path_argument("");
    EXPECT_EQ(drive, 2);
    ASSERT_GE(file_spec.size(), 6u);
    EXPECT_EQ(file_spec.substr(0, 2), "C:");
    EXPECT_EQ(file_spec.substr(file_spec.size() - 4), "\\*.*");
    EXPECT_EQ(file_spec.find("\\\\"), std::string::npos);
    // Shown by its absolute path, read below "." until another path comes.
    EXPECT_EQ(scan_pattern(), "*.*");
    apply_path_argument("C:\\X");
    EXPECT_EQ(scan_pattern(), "C:\\X\\*.*");
}

TEST(PathArgument, VeryLongArgumentIsKeptWhole) {
    std::string long_name(100000, 'a');
    apply_path_argument(long_name.c_str());
    EXPECT_EQ(file_spec, long_name + "\\*.*");
}

TEST(Switches, LettersChangeTheRunInOrder) {
    struct Case {
        const char* switches;
        int columns, auto_columns, sort_method, clear_screen, pause, commas;
    };
    // Defaults: columns 2, auto 1, sort 2, clear 0, pause 1, commas 1.
    const Case cases[] = {
        {"/3A", 3, 1, 2, 0, 1, 1}, {"/A3", 3, 0, 2, 0, 1, 1}, {"/nc3", 3, 0, 1, 1, 1, 1}, {"-n", 2, 1, 1, 0, 1, 1},
        {"/", 2, 1, 2, 0, 1, 1},   {"-", 2, 1, 2, 0, 1, 1},   {"/pp", 2, 1, 2, 0, 1, 1},  {"/p", 2, 1, 2, 0, 0, 1},
        {"/cC", 2, 1, 2, 1, 1, 1}, {"/,", 2, 1, 2, 0, 1, 0},  {"/zS", 2, 1, 0, 0, 1, 1},  {"/Zx", 2, 1, 2, 0, 1, 1},
        {"/s", 2, 1, 0, 0, 1, 1},  {"/z", 2, 1, 3, 0, 1, 1},  {"/6a", 6, 1, 2, 0, 1, 1},  {"/42", 2, 0, 2, 0, 1, 1},
        {"/a", 2, 0, 2, 0, 1, 1},  {"/N", 2, 1, 1, 0, 1, 1},
    };
    for (const Case& c : cases) {
        reset_config();
        apply_switches(c.switches);
        EXPECT_EQ(config.columns, c.columns) << c.switches;
        EXPECT_EQ(config.auto_columns, c.auto_columns) << c.switches;
        EXPECT_EQ(config.sort_method, c.sort_method) << c.switches;
        EXPECT_EQ(config.clear_screen, c.clear_screen) << c.switches;
        EXPECT_EQ(config.pause, c.pause) << c.switches;
        EXPECT_EQ(config.commas, c.commas) << c.switches;
    }
}

TEST(Switches, ToggleTurnsAnyNonZeroValueOff) {
    for (int v : {1, -98, 5}) {
        int flag = v;
        toggle_flag(&flag);
        EXPECT_EQ(flag, 0);
        toggle_flag(&flag);
        EXPECT_EQ(flag, 1);
    }
}

TEST(SwitchesDeathTest, InvalidLettersEndWithStatusOneHelpWithZero) {
    for (const char* bad : {"/q", "/0", "/1", "/5", "/7", "/9", "//", "/-", "/n-"}) {
        EXPECT_EXIT(apply_switches(bad), ::testing::ExitedWithCode(1), "") << bad;
    }
    for (const char* help : {"/?", "/h", "/H", "/n?"}) {
        EXPECT_EXIT(apply_switches(help), ::testing::ExitedWithCode(0), "") << help;
    }
}
