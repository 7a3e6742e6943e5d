// The output width: the text of COLUMNS and --width, and the width chosen
// for plain text and for a terminal.
#include <gtest/gtest.h>

#include <string>

#include "platform/console/console.h"
#include "platform/console/test_seam.h"

TEST(OutputWidth, AWholeNumberFrom40To1000AndNothingElse) {
    struct Case {
        const char* text;
        int width;
    };
    const Case cases[] = {
        {"40", 40},   {"80", 80}, {"1000", 1000}, {"0040", 40},
        {"", 0},      {"39", 0},  {"1001", 0},    {"0", 0},
        {"-80", 0},   {"+80", 0}, {" 80", 0},     {"80 ", 0},
        {"12abc", 0}, {"8e1", 0}, {"0x50", 0},    {"99999999999999999999", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_output_width(c.text), c.width) << '"' << c.text << '"';
}

// The width chosen: plain text becomes that wide (80 at least), a terminal
// keeps its own.
TEST(OutputWidth, ChosenForPlainTextAndForATerminal) {
    for (PresenterKind kind : {PresenterKind::plain, PresenterKind::terminal}) {
        ConsoleSetup setup;
        setup.kind = kind;
        setup.width = 70;
        setup.output_width = 70;
        console_setup(setup);
        EXPECT_EQ(output_width(), 70);
        console_choose_width(250);
        EXPECT_EQ(output_width(), 250);
        EXPECT_EQ(query_screen_width(), kind == PresenterKind::plain ? 250 : 70);
        write_text(std::string(200, 'x').c_str());
        EXPECT_EQ(cursor_row(), kind == PresenterKind::plain ? 1 : 3);
        console_choose_width(40);
        EXPECT_EQ(output_width(), 40);
        EXPECT_EQ(query_screen_width(), kind == PresenterKind::plain ? 80 : 70);
    }
    console_setup(ConsoleSetup{});
}
