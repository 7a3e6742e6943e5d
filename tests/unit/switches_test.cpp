// The switch letters: their effects in order, the toggle, and the letters
// that end the process.
#include "listing/switches.h"

#include <gtest/gtest.h>

#include "config/settings.h"
#include "platform/console/console.h"
#include "platform/console/test_seam.h"

namespace {

void reset_config() { config = default_settings(); }

}  // namespace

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

TEST(Switches, WidthSetsTheOutputWidthAndTheLastOneWins) {
    console_setup(ConsoleSetup{});
    apply_switches("--width=120");
    EXPECT_EQ(output_width(), 120);
    apply_switches("--width=40");
    EXPECT_EQ(output_width(), 40);
    console_setup(ConsoleSetup{});
}

TEST(SwitchesDeathTest, InvalidLettersEndWithStatusOneHelpWithZero) {
    for (const char* bad : {"/q", "/0", "/1", "/5", "/7", "/9", "//", "/-", "/n-"}) {
        EXPECT_EXIT(apply_switches(bad), ::testing::ExitedWithCode(1), "") << bad;
    }
    for (const char* bad : {"--width", "--width=", "--width=39", "--width=1001", "--width=6O", "--widths=80"}) {
        EXPECT_EXIT(apply_switches(bad), ::testing::ExitedWithCode(1), "") << bad;
    }
    for (const char* help : {"/?", "/h", "/H", "/n?"}) {
        EXPECT_EXIT(apply_switches(help), ::testing::ExitedWithCode(0), "") << help;
    }
}
