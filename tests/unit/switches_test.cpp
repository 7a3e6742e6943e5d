// The switches: the letters' effects in order on the settings given, the
// toggle, the width, and how the walk goes on after each switch argument.
#include "listing/switches.h"

#include <gtest/gtest.h>

#include "config/settings.h"
#include "platform/console/console.h"
#include "platform/console/test_seam.h"

// Letters are applied left to right, so order decides the result. In "/3A" the digit sets columns
// to 3 and auto_columns to 0, then A toggles auto_columns back to 1; in "/A3" the toggle comes
// first and the digit leaves it at 0. A later sort letter replaces an earlier one: "/zS" goes to
// 3, then ends at 0.
TEST(Switches, LettersChangeTheRunInOrder) {
    // One argument and the whole state expected after it, so a switch that also disturbs another
    // field fails too.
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
    // The global record gets known values first, because the checks on it after each case compare
    // with the defaults.
    config = default_settings();
    for (const Case& c : cases) {
        // Fresh defaults for each case, as toggles depend on the value they find: "/pp" takes
        // pause from 1 to 0 and back to 1.
        Config settings = default_settings();
        EXPECT_EQ(apply_switches(c.switches, &settings), SwitchOutcome::go_on) << c.switches;
        EXPECT_EQ(settings.columns, c.columns) << c.switches;
        EXPECT_EQ(settings.auto_columns, c.auto_columns) << c.switches;
        EXPECT_EQ(settings.sort_method, c.sort_method) << c.switches;
        EXPECT_EQ(settings.clear_screen, c.clear_screen) << c.switches;
        EXPECT_EQ(settings.pause, c.pause) << c.switches;
        EXPECT_EQ(settings.commas, c.commas) << c.switches;
        // Only the record given changes.
        EXPECT_EQ(config.columns, 2) << c.switches;
        EXPECT_EQ(config.sort_method, 2) << c.switches;
    }
}

// The old value is not restored: -98 becomes 0, then 1. Flipping a bit or subtracting from 1 would
// fail for 5.
TEST(Switches, ToggleTurnsAnyNonZeroValueOff) {
    for (int v : {1, -98, 5}) {
        int flag = v;
        toggle_flag(&flag);
        EXPECT_EQ(flag, 0);
        toggle_flag(&flag);
        EXPECT_EQ(flag, 1);
    }
}

// The width is read back from the console, not from the Config, so it outlasts the record and is
// reset at both ends of the test.
TEST(Switches, WidthSetsTheOutputWidthAndTheLastOneWins) {
    console_setup(ConsoleSetup{});
    Config settings = default_settings();
    EXPECT_EQ(apply_switches("--width=120", &settings), SwitchOutcome::go_on);
    EXPECT_EQ(output_width(), 120);
    EXPECT_EQ(apply_switches("--width=40", &settings), SwitchOutcome::go_on);
    EXPECT_EQ(output_width(), 40);
    console_setup(ConsoleSetup{});
}

// An ending letter stops the walk at once: "/Kq" gives configuration although "/q" alone is
// invalid. Letters before it are still passed over, as in "/n?", while "/n-" is invalid despite
// its good first letter. Long names are matched with their case, unlike letters: "/H" is help,
// "--HELP" is not.
TEST(Switches, OutcomeTellsTheWalkWhereTheArgumentEndsIt) {
    const struct {
        const char* text;
        SwitchOutcome outcome;
    } cases[] = {
        {"/q", SwitchOutcome::invalid},
        {"/0", SwitchOutcome::invalid},
        {"/1", SwitchOutcome::invalid},
        {"/5", SwitchOutcome::invalid},
        {"/7", SwitchOutcome::invalid},
        {"/9", SwitchOutcome::invalid},
        {"//", SwitchOutcome::invalid},
        {"/-", SwitchOutcome::invalid},
        {"/n-", SwitchOutcome::invalid},
        {"--width", SwitchOutcome::invalid},
        {"--width=", SwitchOutcome::invalid},
        {"--width=39", SwitchOutcome::invalid},
        {"--width=1001", SwitchOutcome::invalid},
        {"--width=6O", SwitchOutcome::invalid},
        {"--widths=80", SwitchOutcome::invalid},
        {"--color=yes", SwitchOutcome::invalid},
        {"--color=", SwitchOutcome::invalid},
        {"--colour", SwitchOutcome::invalid},
        {"--HELP", SwitchOutcome::invalid},
        {"--help=1", SwitchOutcome::invalid},
        {"--=", SwitchOutcome::invalid},
        {"---", SwitchOutcome::invalid},
        {"/?", SwitchOutcome::help},
        {"/h", SwitchOutcome::help},
        {"/H", SwitchOutcome::help},
        {"/n?", SwitchOutcome::help},
        {"/?q", SwitchOutcome::help},  // letters after it are never looked at
        {"--help", SwitchOutcome::help},
        {"--version", SwitchOutcome::version},
        {"/k", SwitchOutcome::configuration},
        {"/Kq", SwitchOutcome::configuration},
        {"--", SwitchOutcome::end_of_switches},
        {"--color", SwitchOutcome::go_on},
        {"--color=never", SwitchOutcome::go_on},
    };
    // Long options can change console state, which a new Config does not undo.
    console_setup(ConsoleSetup{});
    for (const auto& c : cases) {
        Config settings = default_settings();
        EXPECT_EQ(apply_switches(c.text, &settings), c.outcome) << c.text;
    }
    console_setup(ConsoleSetup{});
}
