// The header and summary: their time and number texts, the banner, the
// path in its own characters, the summary lines.
#include "listing/header.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "config/settings.h"
#include "listing/state.h"
#include "platform/console/console_model.h"
#include "platform/console/test_seam.h"
#include "platform/files/files.h"
#include "support/console_rows.h"

// Hour 0 and hour 12 both show as 12, told apart by am and pm, and 13 becomes 1. The hour has no
// leading zero, minutes and seconds have two digits.
TEST(HeaderTime, TwelveHourClock) {
    struct Case {
        int hour, minute, second;
        const char* text;
    };
    const Case cases[] = {
        {0, 15, 30, "12:15:30am"},  {12, 0, 0, "12:00:00pm"}, {23, 59, 59, "11:59:59pm"}, {9, 5, 7, "9:05:07am"},
        {11, 59, 59, "11:59:59am"}, {13, 0, 1, "1:00:01pm"},  {0, 0, 0, "12:00:00am"},
    };
    for (const Case& c : cases) EXPECT_EQ(time_text(c.hour, c.minute, c.second), c.text) << c.hour;
}

TEST(SummaryNumber, RoundedWithAndWithoutCommas) {
    struct Case {
        float value;
        const char* plain;
        const char* grouped;
    };
    const Case cases[] = {
        {0.0f, "0", "0"},
        {512.0f, "512", "512"},
        {999.0f, "999", "999"},
        {1000.0f, "1000", "1,000"},
        {1024.0f, "1024", "1,024"},
        {1234567.0f, "1234567", "1,234,567"},
        {104857600.0f, "104857600", "104,857,600"},
        // Single precision: the nearest value it holds.
        {1234567890.0f, "1234567936", "1,234,567,936"},
        {16777217.0f, "16777216", "16,777,216"},
        {2.5f, "2", "2"},
        {3.5f, "4", "4"},
    };
    // The float in the table is already rounded before number_text sees it: near 1234567890 the
    // values a float holds lie 128 apart, so 1234567936 is the nearest, and 2^24 + 1 becomes 2^24.
    // Exact halves go to the even number, 2.5 to 2 and 3.5 to 4.
    for (const Case& c : cases) {
        EXPECT_EQ(number_text(c.value, false), c.plain) << c.plain;
        EXPECT_EQ(number_text(c.value, true), c.grouped) << c.plain;
    }
    // The sign does not count as a digit when the commas are placed.
    EXPECT_EQ(number_text(-1234.0f, true), "-1,234");
}

namespace {

// summary_rows gives pairs of offsets into the text, the end not included; they are cut out here
// so that the cases can list plain strings.
std::vector<std::string> rows_of(const std::string& text, int width) {
    std::vector<std::string> rows;
    for (auto [begin, end] : summary_rows(text, width)) rows.push_back(text.substr(begin, end - begin));
    return rows;
}

}  // namespace

TEST(SummaryRows, FitTheScreenWithoutBreakingAWord) {
    using Rows = std::vector<std::string>;
    const std::string first =
        "     123 files totalling 123,456,789,012 bytes using 123,456,789,012 bytes of disk space.";
    const std::string second = "      500,107,862,016 bytes available out of 999,653,638,144 total bytes on drive C:";
    struct Case {
        std::string text;
        int width;
        Rows rows;
    };
    // A row holds at most width - 1 columns, the last one staying free. So 2 blanks and 77 letters
    // stay as they are at width 80, and with 78 letters the blanks go. At width 40,
    // "999,653,638,144 total bytes on drive C:" has just the 39 columns allowed.
    const Case cases[] = {
        // Short of the last column: as it is, leading blanks and all.
        {"      999 bytes available", 80, {"      999 bytes available"}},
        {"  " + std::string(77, 'x'), 80, {"  " + std::string(77, 'x')}},
        // Reaching it: the leading blanks go first.
        {"  " + std::string(78, 'x'), 80, {std::string(78, 'x')}},
        {second, 80, {"500,107,862,016 bytes available out of 999,653,638,144 total bytes on drive C:"}},
        // Still too long: broken at the last blank that fits, which is dropped.
        {first, 80, {"123 files totalling 123,456,789,012 bytes using 123,456,789,012 bytes of disk", "space."}},
        {second, 40, {"500,107,862,016 bytes available out of", "999,653,638,144 total bytes on drive C:"}},
        {second, 30, {"500,107,862,016 bytes", "available out of", "999,653,638,144 total bytes", "on drive C:"}},
        // A word longer than a row stays whole.
        {"ab 1,234,567,936 cd", 8, {"ab", "1,234,567,936", "cd"}},
        {"1,234,567,936", 8, {"1,234,567,936"}},
    };
    for (const Case& c : cases) EXPECT_EQ(rows_of(c.text, c.width), c.rows) << c.width << ": " << c.text;
}

namespace {

// The model gives a row over the whole width of the screen, blanks included, so expected texts are
// filled up to 80.
std::string padded(std::string text) {
    text.resize(80, ' ');
    return text;
}

const char* const month_texts[] = {
    "  January", " February", "    March", "    April", "      May", "     June",
    "     July", "   August", "September", "  October", " November", " December",
};

// The attribute byte as the model stores it: the foreground's low four bits and bit 7, and three
// bits of background in bits 4 to 6. attr(13, 1) is 0x1D.
unsigned char attr(int fg, int bg) { return static_cast<unsigned char>((fg & 0x8F) | ((bg & 7) << 4)); }

// Gives each test an empty 80 by 25 model and a path on drive C. Tests with several cases call
// SetUp again themselves, so that nothing drawn for one case is left over for the next.
class Drawn : public ::testing::Test {
  protected:
    ListedPath path;
    Config settings = default_settings();

    void SetUp() override {
        // Two pairs that differ in both parts, so the attribute of a cell tells whether it was
        // drawn as a label or as a value.
        settings.info1_colour = {8, 0};
        settings.info2_colour = {13, 1};
        console_model_reset(80, 25, nullptr);
        path.drive = drive_c;
    }
};

}  // namespace

TEST_F(Drawn, BannerAndPathLine) {
    struct Case {
        const char* pattern;
        const char* shown;
    };
    // The drive is put before a pattern that lacks it, without a separator, since "C:\OS2" would
    // be another directory than the relative "C:OS2".
    const Case cases[] = {
        {"C:\\OS2\\*.*", "C:\\OS2\\*.*"},
        {"OS2\\*.*", "C:OS2\\*.*"},
        {"*", "C:*"},
        {"C:*.*", "C:*.*"},
    };
    for (const Case& c : cases) {
        SetUp();
        path.file_spec = c.pattern;
        draw_header(path, settings);
        EXPECT_EQ(console_row_text(2), padded("       \xFA \xFA\xFA\xC4\xC4[ Qubelist for OS/2 v0.81\xE1 by Mossgrave "
                                              "Softworks ]\xC4\xC4\xFA\xFA \xFA"));
        // From here on path is this text and hides the fixture's member. "Path: " takes 6 columns,
        // so the value begins in column 7, and filling up to 58 puts the label in column 59.
        std::string path = std::string("Path: ") + c.shown;
        EXPECT_EQ(console_row_text(4), padded(path + std::string(58 - path.size(), ' ') + "Volume: "));
        EXPECT_EQ(console_cell(1, 4).attr, attr(8, 0));
        EXPECT_EQ(console_cell(7, 4).attr, attr(13, 1));
        EXPECT_EQ(console_cell(59, 4).attr, attr(8, 0));
        // "Volume: " ends in column 66, and the cursor stays right behind it.
        EXPECT_EQ(console.column, 67);
        EXPECT_EQ(console.row, 4);
        // The banner has colours of its own, not those of the settings: column 8 is its first dot,
        // column 16 the Q of the name.
        EXPECT_EQ(console_cell(8, 2).attr & 0x0F, 1);
        EXPECT_EQ(console_cell(16, 2).attr & 0x0F, 5);
    }
}

TEST_F(Drawn, PartsStandWhereTheFrameEndsAndNothingWraps) {
    struct Case {
        int frame, width, screen;
        int lead, date, volume;  // blanks before the banner, columns of the date and the label
    };
    // The date begins 17 columns before the frame's end and the label 20: 79 gives 62 and 59, 119
    // gives 102 and 99. The banner moves by half of what the frame grows, 7 to 27 for 40 columns
    // more, and begins at the edge when there is no room to centre it. A frame of 27 counts as 39.
    const Case cases[] = {
        {79, 80, 80, 7, 62, 59},  // the classic header
        {0, 80, 80, 7, 62, 59},   // no columns drawn: as over 80
        {119, 120, 120, 27, 102, 99}, {249, 250, 250, 92, 232, 229},
        {53, 60, 60, 0, 36, 33},      {27, 40, 40, 0, 22, 19},      // never narrower than 39
        {0, 40, 40, 0, 22, 19},       {119, 120, 80, 27, 102, 99},  // wider than the screen: cut at its edge
        {39, 40, 30, 0, 22, 19},
    };
    for (const Case& c : cases) {
        SetUp();
        // SetUp has made the screen 80 wide, so it is made anew in the width of the case before
        // the output is clipped.
        console_model_reset(c.screen, 25, nullptr);
        clip_output(std::min(c.width, c.screen));
        path.file_spec = "C:\\*.*";
        draw_header(path, settings, c.frame, c.width);
        SCOPED_TRACE(std::to_string(c.frame) + " of " + std::to_string(c.width) + " on " + std::to_string(c.screen));
        // The last column stays empty, in the screen or in the narrower output: a width of 120 on
        // a screen of 80 shows 79 columns.
        int shown = std::min(c.width, c.screen) - 1;
        // What the row should look like after clipping: the text cut or filled to the visible
        // columns, then blanks up to the screen's edge.
        auto cut = [shown](std::string text) {
            text.resize(static_cast<size_t>(shown), ' ');
            return text + std::string(static_cast<size_t>(console.width - shown), ' ');
        };
        EXPECT_EQ(console_row_text(2), cut(std::string(static_cast<size_t>(c.lead), ' ') +
                                           "\xFA \xFA\xFA\xC4\xC4[ Qubelist for OS/2 v0.81\xE1 by Mossgrave "
                                           "Softworks ]\xC4\xC4\xFA\xFA \xFA"));
        // The month's name, right-aligned in 9 columns, from the date's column.
        std::string row3 = console_row_text(3);
        // A date column beyond the edge leaves nothing to compare, as 102 on a screen of 80.
        if (c.date <= shown) {
            std::string month = row3.substr(static_cast<size_t>(c.date - 1), 9);
            // The edge can cut the month itself: on a screen of 30 the date begins in column 22
            // and 29 columns show, so 8 of its 9 are compared.
            size_t seen = static_cast<size_t>(std::min(shown - c.date + 1, 9));
            // Any month will do, as the header shows the current one and the test has to pass all
            // year.
            EXPECT_TRUE(std::any_of(std::begin(month_texts), std::end(month_texts), [&](const char* name) {
                return month.substr(0, seen) == std::string(name, seen);
            })) << month;
            EXPECT_EQ(row3[static_cast<size_t>(c.date - 2)], ' ');
        }
        EXPECT_EQ(row3.substr(static_cast<size_t>(shown)),
                  std::string(static_cast<size_t>(console.width - shown), ' '));
        // "Path: C:\*.*" is 12 characters long, so volume - 13 blanks put the label in its column.
        std::string path_row = std::string("Path: C:\\*.*") + std::string(static_cast<size_t>(c.volume - 13), ' ');
        EXPECT_EQ(console_row_text(4), cut(path_row + "Volume: "));
        EXPECT_EQ(console.row, 4);  // nothing wrapped
    }
}

TEST_F(Drawn, PathThatWouldReachTheVolumeLabelShowsItsLastPart) {
    // In UTF-8 the three bytes of the character below are one character of two columns, so bytes,
    // characters and columns all differ, and the path has to be measured in columns.
    ConsoleSetup setup;
    setup.charset = Charset::utf8;
    const std::string wide = "\xE6\x97\xA5";  // 日, two columns
    std::string wides;
    for (int k = 0; k < 30; k++) wides += wide;
    std::string twenty_four;
    for (int k = 0; k < 24; k++) twenty_four += wide;
    struct Case {
        std::string file_spec;
        std::string shown;  // from column 7 on, up to the label at 59
    };
    // Columns 7 to 58 are 52. With 45 letters the path has 3 + 45 + 4 = 52 and fits; with 46 it
    // has 53 and is cut to '~' and 50. In the wide cases "\*.*" leaves 46 columns, 23 characters,
    // while "\a*.*" leaves 45, so 22 characters and one column unused.
    const Case cases[] = {
        // Up to 52 columns the path shows whole, reaching the label.
        {"C:\\" + std::string(45, 'D') + "\\*.*", "C:\\" + std::string(45, 'D') + "\\*.*"},
        // Beyond: '~' and the last 50 columns, a blank before the label.
        {"C:\\" + std::string(46, 'D') + "\\*.*", "~" + std::string(46, 'D') + "\\*.*"},
        {"C:\\" + std::string(3000, 'D') + "\\x.txt", "~" + std::string(44, 'D') + "\\x.txt"},
        // Wide characters: never one cut in half, so one blank more.
        {"C:\\" + wides + "\\*.*", "~" + twenty_four.substr(3) + "\\*.*"},
        {"C:\\" + wides + "\\a*.*", "~" + twenty_four.substr(6) + "\\a*.*"},
        // A path without its drive is shown with it.
        {"\\" + std::string(60, 'e') + ".txt", "~" + std::string(46, 'e') + ".txt"},
    };
    for (const Case& c : cases) {
        SetUp();
        console_setup(setup);
        path.file_spec = c.file_spec;
        draw_header(path, settings);
        SCOPED_TRACE(c.file_spec.substr(0, 60));
        std::string row = console_row_utf8(4);
        std::string expected = "Path: " + c.shown;
        // The row is UTF-8 bytes, not columns, so only its beginning is compared, by the length of
        // the expected text.
        ASSERT_GE(row.size(), expected.size());
        EXPECT_EQ(row.substr(0, expected.size()), expected);
        // Column 58 is blank just when the path was shortened; a whole path of 52 columns has its
        // last character there.
        EXPECT_EQ(console_cell(58, 4).ch == ' ', c.shown[0] == '~');
        EXPECT_EQ(console_cell(59, 4).ch, static_cast<uint32_t>('V'));
        EXPECT_EQ(console_cell(7, 4).attr, attr(13, 1));
        EXPECT_EQ(console.row, 4);
    }
}

TEST_F(Drawn, SummaryLinesColoursAndCommas) {
    Listing listing;
    listing.entries.count = 7;
    listing.entries.total_bytes = 1234567890.0f;
    listing.entries.allocated_bytes = 4096.0f;
    listing.drive_figures.free_bytes = 999;
    // An integer, but shown as 1,234,567,936 like the float above: drive figures are rounded to
    // single precision as well.
    listing.drive_figures.total_bytes = 1234567890ull;
    listing.path.drive = drive_c;
    for (int commas : {1, 0}) {
        SetUp();
        listing.settings = settings;
        listing.settings.commas = commas;
        draw_summary(listing);
        if (commas) {
            EXPECT_EQ(console_row_text(1),
                      padded("       7 files totalling 1,234,567,936 bytes using 4,096 bytes of disk space."));
            EXPECT_EQ(console_row_text(2),
                      padded("      999 bytes available out of 1,234,567,936 total bytes on drive C:"));
        } else {
            EXPECT_EQ(console_row_text(1),
                      padded("       7 files totalling 1234567936 bytes using 4096 bytes of disk space."));
            EXPECT_EQ(console_row_text(2),
                      padded("      999 bytes available out of 1234567936 total bytes on drive C:"));
        }
        // Column 8 holds the count, 7, in the colours of values; the blank after it already has
        // those of the words.
        EXPECT_EQ(console_cell(8, 1).attr, attr(13, 1));
        EXPECT_EQ(console_cell(9, 1).attr, attr(8, 0));
        // Whatever is written next starts on a line of its own, in attribute 7 and not in the
        // summary's colours.
        EXPECT_EQ(console.row, 3);
        EXPECT_EQ(console.column, 1);
        EXPECT_EQ(console.attr, 7);
    }
}

TEST_F(Drawn, ControlsOfATypedPathShowAsQuestionMarks) {
    ConsoleSetup setup;
    setup.charset = Charset::utf8;
    console_setup(setup);
    path.file_spec = "C:\\a\x1b[2J\xE2\x80\xAE\\*.*";
    draw_header(path, settings);
    // Each control gives one '?', however many bytes it has: the escape is one byte, the
    // right-to-left override U+202E three. The "[2J" after the escape is ordinary text and stays.
    // All of it is ASCII by then, so 17 bytes are 17 columns.
    EXPECT_EQ(console_row_utf8(4).substr(0, 17), "Path: C:\\a?[2J?\\*");
}
