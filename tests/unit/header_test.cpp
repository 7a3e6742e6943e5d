// The header and summary: their time and number texts, the banner, the
// path in its own characters, the summary lines.
#include "listing/header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/settings.h"
#include "listing/state.h"
#include "platform/console/console_model.h"
#include "platform/console/test_seam.h"
#include "platform/files/files.h"
#include "support/console_rows.h"

// Checks the texts of the header and the summary, first as strings and then as drawn. time_text,
// number_text and summary_rows are run against tables. draw_header and draw_summary are tested
// through the Drawn fixture, which resets the settings and the console model, after which the
// tests read back rows, single cells and the cursor. Rows and columns count from 1, and tests that
// draw more than once call SetUp again to start from a clean screen.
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
    // Fractions round to the nearest whole number and halves to the even one, so 2.5 gives 2 and
    // 3.5 gives 4.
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
    for (const Case& c : cases) {
        EXPECT_EQ(number_text(c.value, false), c.plain) << c.plain;
        EXPECT_EQ(number_text(c.value, true), c.grouped) << c.plain;
    }
    // The sign does not count as a digit, so no comma follows it.
    EXPECT_EQ(number_text(-1234.0f, true), "-1,234");
}

namespace {

std::vector<std::string> rows_of(const std::string& text, int width) {
    std::vector<std::string> rows;
    // Each pair is a start and an end offset into the text, the end not included.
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
    // A row has to stay shorter than the width. At 80, a text of 79 characters keeps its leading
    // blanks and one of 80 loses them. At 30, "999,653,638,144 total bytes on" would be exactly 30
    // characters, so "on" moves to the next row.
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

std::string padded(std::string text) {
    // Brings the text to the full 80 columns that a row read from the console has; a longer one
    // would be cut.
    text.resize(80, ' ');
    return text;
}

// The background goes into bits 4 to 6; the low four bits and bit 7 come from fg. attr(13, 1) is
// 0x0D | 0x10 = 0x1D.
unsigned char attr(int fg, int bg) { return static_cast<unsigned char>((fg & 0x8F) | ((bg & 7) << 4)); }

class Drawn : public ::testing::Test {
  protected:
    ListedPath path;

    void SetUp() override {
        apply_default_settings();
        // Two different colour pairs, so that the tests can tell the labels, drawn in the first,
        // from the values, drawn in the second.
        config.info1_colour = {8, 0};
        config.info2_colour = {13, 1};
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
    const Case cases[] = {
        {"C:\\OS2\\*.*", "C:\\OS2\\*.*"},
        {"OS2\\*.*", "C:OS2\\*.*"},
        {"*", "C:*"},
        {"C:*.*", "C:*.*"},
    };
    for (const Case& c : cases) {
        // The test framework calls this once for the whole test, so each case resets the screen
        // and the path itself.
        SetUp();
        path.file_spec = c.pattern;
        draw_header(path);
        EXPECT_EQ(console_row_text(2), padded("       \xFA \xFA\xFA\xC4\xC4[ Qubelist for OS/2 v0.81\xE1 by Mossgrave "
                                              "Softworks ]\xC4\xC4\xFA\xFA \xFA"));
        // This string hides the path of the fixture from here on, so file_spec has to be set and
        // drawn before it.
        std::string path = std::string("Path: ") + c.shown;
        // The label starts at column 59, so path and blanks together fill 58 columns. A pattern
        // without a drive gets "C:" in front, with no backslash added.
        EXPECT_EQ(console_row_text(4), padded(path + std::string(58 - path.size(), ' ') + "Volume: "));
        EXPECT_EQ(console_cell(1, 4).attr, attr(8, 0));
        EXPECT_EQ(console_cell(7, 4).attr, attr(13, 1));
        EXPECT_EQ(console_cell(59, 4).attr, attr(8, 0));
        // 59 plus the 8 characters of "Volume: ": the cursor waits where the volume name goes.
        EXPECT_EQ(console.column, 67);
        EXPECT_EQ(console.row, 4);
        EXPECT_EQ(console_cell(8, 2).attr & 0x0F, 1);
        // Column 16 is the first letter of the program name, while column 8 above is the first dot
        // of the frame; only the foreground is compared.
        EXPECT_EQ(console_cell(16, 2).attr & 0x0F, 5);
    }
}

TEST_F(Drawn, LongPathIsOverwrittenFromColumn59) {
    // The 67 characters start at column 7 and reach column 73, past the label.
    path.file_spec = "C:\\" + std::string(60, 'D') + "\\*.*";
    draw_header(path);
    std::string row = console_row_text(4);
    EXPECT_EQ(row.substr(0, 58), "Path: C:\\" + std::string(49, 'D'));
    EXPECT_EQ(row.substr(58, 8), "Volume: ");
    // The label covers columns 59 to 66 only, so the last three letters and the pattern still show
    // after it, up to column 80.
    EXPECT_EQ(row.substr(66), padded("DDD\\*.*").substr(0, 14));
}

TEST_F(Drawn, SummaryLinesColoursAndCommas) {
    Listing listing;
    listing.entries.count = 7;
    listing.entries.total_bytes = 1234567890.0f;
    listing.entries.allocated_bytes = 4096.0f;
    listing.drive_figures.free_bytes = 999;
    // Given as an integer but expected as 1,234,567,936, since the figure is shown in single
    // precision like the sums above.
    listing.drive_figures.total_bytes = 1234567890ull;
    listing.path.drive = drive_c;
    for (int commas : {1, 0}) {
        SetUp();
        config.commas = commas;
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
        // The count ends at column 8 in the value colour, and the blank after it is back in the
        // label colour.
        EXPECT_EQ(console_cell(8, 1).attr, attr(13, 1));
        EXPECT_EQ(console_cell(9, 1).attr, attr(8, 0));
        EXPECT_EQ(console.row, 3);
        EXPECT_EQ(console.column, 1);
        // The summary has to leave the console in plain attribute 7 at the start of the row below
        // it.
        EXPECT_EQ(console.attr, 7);
    }
}

TEST_F(Drawn, PathInItsOwnCharactersAndAWideOneCutByTheVolumeLabel) {
    ConsoleSetup setup;
    setup.charset = Charset::utf8;
    console_setup(setup);
    // 日 from column 10 on: the 25th takes columns 58 and 59, where the
    // label begins, and is blanked whole.
    std::string wide;
    // Three bytes and two columns each. "Path: C:\" takes 9 columns and 24 characters take 48,
    // which ends at column 57.
    for (int k = 0; k < 30; k++) wide += "\xE6\x97\xA5";
    path.file_spec = "C:\\" + wide + "\\*.*";
    draw_header(path);
    std::string expected = "Path: C:\\";
    for (int k = 0; k < 24; k++) expected += "\xE6\x97\xA5";
    expected += " Volume: ";
    // The length is in bytes, as both strings are UTF-8.
    EXPECT_EQ(console_row_utf8(4).substr(0, expected.size()), expected);
    EXPECT_EQ(console_cell(58, 4).ch, static_cast<uint32_t>(' '));
    EXPECT_EQ(console_cell(59, 4).ch, static_cast<uint32_t>('V'));
    // Controls of a typed path show as '?'.
    SetUp();
    console_setup(setup);
    path.file_spec = "C:\\a\x1b[2J\xE2\x80\xAE\\*.*";
    draw_header(path);
    // The escape character becomes one '?', and so does the three-byte direction override; the
    // "[2J" between them is ordinary text and stays.
    EXPECT_EQ(console_row_utf8(4).substr(0, 17), "Path: C:\\a?[2J?\\*");
}
