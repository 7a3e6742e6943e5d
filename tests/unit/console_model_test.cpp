// The console model: output rules, colour arithmetic, cursor moves,
// formatted output, runs of characters against one at a time, and wide
// characters.
#include "platform/console/console_model.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/output.h"
#include "platform/console/presenters.h"
#include "platform/text/charset.h"
#include "platform/text/shown.h"
#include "support/console_rows.h"

namespace {

std::string trimmed_row(int row) {
    std::string text = console_row_text(row);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

}  // namespace

TEST(ConsoleModel, StartsHomeWithAttributeSeven) {
    console_model_reset(80, 25, nullptr);
    EXPECT_EQ(cursor_column(), 1);
    EXPECT_EQ(cursor_row(), 1);
    EXPECT_EQ(console.attr, 7);
    EXPECT_EQ(query_screen(), 25);
}

TEST(ConsoleModel, ControlCodes) {
    struct Case {
        const char* text;
        int column;
        int row;
        const char* row1;
        const char* row2;
    };
    const Case cases[] = {
        {"abc\b", 3, 1, "abc", ""},  // 8 moves left, erasing nothing
        {"abc\bX", 4, 1, "abX", ""},
        {"\bA", 2, 1, "A", ""},          // 8 in column 1 stays
        {"ab\ncd", 5, 2, "ab", "  cd"},  // 10 keeps the column
        {"ab\rX", 2, 1, "Xb", ""},       // 13 to column 1
        {"a\x07"
         "b",
         3, 1, "ab", ""},  // 7 draws nothing
        {"ab\n\rc", 2, 2, "ab", "c"},
    };
    for (const Case& c : cases) {
        console_model_reset(10, 4, nullptr);
        write_text(c.text);
        EXPECT_EQ(cursor_column(), c.column) << c.text;
        EXPECT_EQ(cursor_row(), c.row) << c.text;
        EXPECT_EQ(trimmed_row(1), c.row1) << c.text;
        EXPECT_EQ(trimmed_row(2), c.row2) << c.text;
    }
}

TEST(ConsoleModel, OtherControlCodesAreDrawnAsGlyphs) {
    console_model_reset(10, 4, nullptr);
    for (int c : {0, 1, 9, 27, 31, 127, 255}) write_char(c);
    const int expected[] = {0, 1, 9, 27, 31, 127, 255};
    for (int k = 0; k < 7; k++) EXPECT_EQ(console_cell(k + 1, 1).ch, expected[k]);
    EXPECT_EQ(cursor_column(), 8);
}

TEST(ConsoleModel, WriteCharTakesTheLowEightBits) {
    console_model_reset(10, 4, nullptr);
    write_char(0x141);  // 'A' with a high bit set
    write_char(-191);   // 0x...41 as well
    EXPECT_EQ(trimmed_row(1), "AA");
}

TEST(ConsoleModel, CharacterInLastColumnWraps) {
    console_model_reset(5, 3, nullptr);
    write_text("abcde");
    EXPECT_EQ(cursor_column(), 1);
    EXPECT_EQ(cursor_row(), 2);
    write_text("f");
    EXPECT_EQ(trimmed_row(1), "abcde");
    EXPECT_EQ(trimmed_row(2), "f");
}

TEST(ConsoleModel, ScrollBelowLastRowBlanksNewRowInCurrentAttribute) {
    console_model_reset(4, 3, nullptr);
    write_text("1\n\r2\n\r3");
    set_colours(14, 1);
    write_text("\n\r");
    EXPECT_EQ(cursor_row(), 3);
    EXPECT_EQ(trimmed_row(1), "2");
    EXPECT_EQ(trimmed_row(2), "3");
    EXPECT_EQ(trimmed_row(3), "");
    for (int c = 1; c <= 4; c++) EXPECT_EQ(console_cell(c, 3).attr, 0x1E);
    EXPECT_EQ(console_cell(1, 2).attr, 7);
    // A wrap in the bottom right corner scrolls too.
    move_cursor(1, 3);
    write_text("wxyz");
    EXPECT_EQ(cursor_column(), 1);
    EXPECT_EQ(cursor_row(), 3);
    EXPECT_EQ(trimmed_row(2), "wxyz");
    EXPECT_EQ(trimmed_row(1), "3");
}

TEST(ConsoleModel, ManyScrollsKeepRowsInOrder) {
    console_model_reset(8, 5, nullptr);
    for (int k = 0; k < 1003; k++) write_formatted("%d\n\r", k);
    EXPECT_EQ(trimmed_row(1), "999");
    EXPECT_EQ(trimmed_row(4), "1002");
    EXPECT_EQ(trimmed_row(5), "");
}

TEST(ConsoleModel, ColourArithmetic) {
    struct Case {
        int start;
        int foreground;
        int background;
        int attr;
    };
    const Case cases[] = {
        {0x07, 12, 0, 0x0C},   {0x07, 1, 7, 0x71},   {0x07, -1, 0, 0x8F},  // -1: colour 15 with blink
        {0x07, 16, 0, 0x00},   {0x07, 200, 0, 0x88},                       // 200 = 0xC8: colour 8 with blink
        {0x07, -56, 0, 0x88},                                              // the same bits as 200
        {0x07, 7, 8, 0x07},                                                // background 8 shows as 0
        {0x07, 7, -1, 0x77},                                               // background -1 shows as 7
        {0x8F, 0x70, 0, 0x00},  // only the low four bits and bit 7 of a foreground
    };
    for (const Case& c : cases) {
        console_model_reset(10, 4, nullptr);
        console.attr = static_cast<unsigned char>(c.start);
        set_colours(c.foreground, c.background);
        EXPECT_EQ(console.attr, c.attr) << c.foreground << "," << c.background;
    }
    console.attr = 0x5A;
    set_text_colour(3);
    EXPECT_EQ(console.attr, 0x53);  // the background stays
    set_text_background(2);
    EXPECT_EQ(console.attr, 0x23);  // the foreground stays
}

TEST(ConsoleModel, MoveOffScreenIsIgnored) {
    console_model_reset(10, 4, nullptr);
    move_cursor(3, 2);
    for (auto [c, r] : {std::pair{0, 1}, {11, 1}, {1, 0}, {1, 5}, {-3, 2}, {5, -1}}) {
        move_cursor(c, r);
        EXPECT_EQ(cursor_column(), 3);
        EXPECT_EQ(cursor_row(), 2);
    }
    move_cursor(10, 4);
    EXPECT_EQ(cursor_column(), 10);
    EXPECT_EQ(cursor_row(), 4);
}

TEST(ConsoleModel, ClearBlanksInCurrentAttributeAndHomes) {
    console_model_reset(6, 3, nullptr);
    write_text("hello\n\rthere");
    set_colours(15, 4);
    clear_window();
    EXPECT_EQ(cursor_column(), 1);
    EXPECT_EQ(cursor_row(), 1);
    for (int r = 1; r <= 3; r++) {
        for (int c = 1; c <= 6; c++) {
            EXPECT_EQ(console_cell(c, r).ch, ' ');
            EXPECT_EQ(console_cell(c, r).attr, 0x4F);
        }
    }
}

TEST(ConsoleModel, WriteFormattedHasNoLengthLimit) {
    console_model_reset(100, 60, nullptr);
    std::string long_text(5000, 'x');
    long_text[4999] = 'y';
    write_formatted("[%s]%d", long_text.c_str(), 42);
    // 5004 characters over 100 columns: 50 full rows and 4 on the next.
    EXPECT_EQ(cursor_row(), 51);
    EXPECT_EQ(cursor_column(), 5);
    EXPECT_EQ(trimmed_row(50), std::string(100, 'x'));
    EXPECT_EQ(trimmed_row(51), "y]42");
    console_model_reset(80, 25, nullptr);
    write_formatted("%-8s %-3s|%3i|%02d|%0.0f|%c", "AB", "C", 5, 7, 2.6, 'z');
    EXPECT_EQ(trimmed_row(1), "AB       C  |  5|07|3|z");
}

TEST(ConsoleModel, SizeIsBoundedWhateverTheTerminalReports) {
    console_model_reset(65535, 65535, nullptr);
    EXPECT_EQ(console.width, console_max_columns);
    EXPECT_EQ(query_screen(), console_max_rows);
    EXPECT_EQ(console.cells.size(), static_cast<size_t>(console_max_columns) * console_max_rows);
    console_model_reset(0, -5, nullptr);
    EXPECT_EQ(console.width, 1);
    EXPECT_EQ(query_screen(), 1);
}

namespace {

struct Written {
    std::string bytes;
    std::vector<Cell> cells;
    int column;
    int row;
};

// Writes the pieces through the model into a real presenter, by runs or
// one character at a time, and takes what came of it.
Written write_through(bool terminal, int width, int height, const std::vector<std::string>& pieces, bool by_runs) {
    Glyphs glyphs;
    build_glyphs(Charset::utf8, &glyphs);
    Output out;
    out.fd = -1;
    TerminalPresenter terminal_presenter(&out, &glyphs, true);
    PlainPresenter plain_presenter(&out, &glyphs, width);
    Presenter* presenter = terminal ? static_cast<Presenter*>(&terminal_presenter) : &plain_presenter;
    console_model_reset(width, height, presenter);
    for (size_t k = 0; k < pieces.size(); k++) {
        console.attr = static_cast<unsigned char>(k * 37);
        if (k % 7 == 3)
            console_model_move(1 + static_cast<int>(k % static_cast<size_t>(width)),
                               1 + static_cast<int>(k % static_cast<size_t>(height)));
        if (by_runs) {
            console_model_write(pieces[k].data(), pieces[k].size());
        } else {
            for (char c : pieces[k]) console_model_put(static_cast<unsigned char>(c));
        }
    }
    presenter->finish(console.column);
    Written written{out.data, {}, console.column, console.row};
    for (int row = 1; row <= height; row++) {
        for (int column = 1; column <= width; column++) written.cells.push_back(console_cell(column, row));
    }
    console_model_reset(80, 25, nullptr);
    return written;
}

}  // namespace

TEST(ConsoleModel, RunsInTheConsoleModelAreCharactersOneByOne) {
    std::mt19937 random(11);
    const char alphabet_bytes[] = "abc XYZ\xC4\xB3\xFA\x01\x1b\x07\x08\n\r";  // and the zero at its end
    const std::string alphabet(alphabet_bytes, sizeof alphabet_bytes);
    for (bool terminal : {true, false}) {
        for (int width : {1, 2, 5, 12, 80}) {
            std::vector<std::string> pieces = {"",
                                               "x",
                                               std::string(static_cast<size_t>(width) - 1, 'a'),
                                               std::string(static_cast<size_t>(width), 'b'),
                                               std::string(static_cast<size_t>(width) + 1, 'c'),
                                               "\n\r",
                                               "ab\bcd\rq\x07z"};
            for (int k = 0; k < 300; k++) {
                std::string piece;
                size_t length = random() % (3 * static_cast<size_t>(width) + 2);
                for (size_t n = 0; n < length; n++) piece += alphabet[random() % (k % 3 == 0 ? 7 : alphabet.size())];
                pieces.push_back(piece);
            }
            Written runs = write_through(terminal, width, 4, pieces, true);
            Written each = write_through(terminal, width, 4, pieces, false);
            EXPECT_EQ(runs.bytes, each.bytes) << (terminal ? "terminal" : "plain") << " width " << width;
            ASSERT_EQ(runs.cells.size(), each.cells.size());
            for (size_t k = 0; k < runs.cells.size(); k++) {
                EXPECT_EQ(runs.cells[k].ch, each.cells[k].ch) << "cell " << k;
                EXPECT_EQ(runs.cells[k].attr, each.cells[k].attr) << "cell " << k;
            }
            EXPECT_EQ(runs.column, each.column);
            EXPECT_EQ(runs.row, each.row);
        }
    }
}

namespace {

// Draws a text of the file system as a UTF-8 console shows it.
void draw_text(const std::string& bytes) {
    std::vector<ShownChar> chars(bytes.size());
    console_model_draw(chars.data(), show_text(bytes.data(), bytes.size(), Charset::utf8, chars.data()));
}

// The row's cells as characters (a cell character's code point, '.' for
// the right half of a wide one).
std::u32string row_chars(int row) {
    std::u32string out;
    for (int c = 1; c <= console.width; c++) {
        const Cell& cell = console_cell(c, row);
        out += cell.width == 0 ? U'.' : static_cast<char32_t>(cell.ch & cell_code_point_mask);
    }
    return out;
}

}  // namespace

TEST(ConsoleModel, WideCharactersTakeTwoCellsAndNeverStraddleTheLastColumn) {
    struct Case {
        int width;
        std::string text;
        std::u32string row1, row2;
        int column, row;
    };
    const Case cases[] = {
        {6, "ab\xE6\x97\xA5\xE6\x9C\xAC", U"ab\u65E5.\u672C.", U"      ", 1, 2},  // 本 ends in the last column
        {5, "ab\xE6\x97\xA5\xE6\x9C\xAC", U"ab\u65E5. ", U"\u672C.   ", 3, 2},    // a blank in the last one
        {1, "\xE6\x97\xA5x", U"?", U"x", 1, 3},                                   // one column: '?'
        {6, "e\xCC\x81\xF0\x9F\x8E\x89", U"e\U0001F389.   ", U"      ", 4, 1},    // a mark takes no column
    };
    for (const Case& c : cases) {
        console_model_reset(c.width, 4, nullptr);
        draw_text(c.text);
        EXPECT_EQ(row_chars(1), c.row1) << c.text;
        EXPECT_EQ(row_chars(2), c.row2) << c.text;
        EXPECT_EQ(cursor_column(), c.column) << c.text;
        EXPECT_EQ(cursor_row(), c.row) << c.text;
    }
}

TEST(ConsoleModel, DrawingOverPartOfAWideCharacterBlanksAllOfIt) {
    struct Case {
        int column;
        std::string text;  // drawn at column over 日本 in columns 1 to 4
        bool shown;        // a text of the file system, else code page 437 codes
        std::u32string row;
    };
    const Case cases[] = {
        {2, "x", false, U" x\u672C.  "},                 // the right half of 日
        {3, "y", false, U"\u65E5.y   "},                 // the left half of 本
        {2, "xy", false, U" xy   "},                     // the right half of one and the left of the other
        {2, "\xE8\xAA\x9E", true, U" \u8A9E.   "},       // a wide one over both halves
        {1, "\xE8\xAA\x9E", true, U"\u8A9E.\u672C.  "},  // exactly over 日
        {4, "z", true, U"\u65E5. z  "},                  // the right half of 本
    };
    for (const Case& c : cases) {
        console_model_reset(8, 2, nullptr);
        draw_text("\xE6\x97\xA5\xE6\x9C\xAC");
        console_model_move(c.column, 1);
        if (c.shown) {
            draw_text(c.text);
        } else {
            write_text(c.text.c_str());
        }
        EXPECT_EQ(row_chars(1).substr(0, 6), c.row) << c.column << " " << c.text;
    }
    // A line scrolled in and a clear leave no part of one behind.
    console_model_reset(4, 1, nullptr);
    draw_text("\xE6\x97\xA5");
    write_text("\n");
    EXPECT_EQ(row_chars(1), U"    ");
}

// Clipped at a column: nothing is drawn from it on, nothing wraps, the
// cursor moves on over what is left out and may stand beyond the edge,
// and a wide character that would reach the column is left out whole.
TEST(ConsoleModel, ClippedOutputIsCutAtTheColumnAndNeverWraps) {
    struct Case {
        int clip;
        std::string text;  // written; "\x01" stands for a move to column 14
        bool shown;        // a text of the file system, else code page 437 codes
        std::u32string row1;
        int column;
    };
    const Case cases[] = {
        {8, "abcdefghijkl", false, U"abcdefg   ", 13},
        {8, "abcdefghijkl\rX", false, U"Xbcdefg   ", 2},
        {8,
         "ab\x01"
         "cd\b\bz",
         false, U"ab        ", 15},
        {10, "abcdefghijkl", false, U"abcdefghi ", 13},  // the screen's width: the last column stays empty
        {40, "abcdefghijkl", false, U"abcdefghi ", 13},  // taken as the screen's width
        {7, "abcde\xE6\x97\xA5x", true, U"abcde     ", 9},
        {8, "abcde\xE6\x97\xA5x", true, U"abcde\u65E5.   ", 9},
        {8, "\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5", true, U"\u65E5.\u65E5.\u65E5.    ", 9},
    };
    for (const Case& c : cases) {
        console_model_reset(10, 3, nullptr);
        console_model_clip(c.clip);
        std::string text = c.text;
        size_t move = text.find('\x01');
        if (move != std::string::npos) {
            write_text(text.substr(0, move).c_str());
            move_cursor(14, 1);
            text = text.substr(move + 1);
        }
        if (c.shown) {
            draw_text(text);
        } else {
            write_text(text.c_str());
        }
        EXPECT_EQ(row_chars(1), c.row1) << c.text;
        EXPECT_EQ(cursor_column(), c.column) << c.text;
        EXPECT_EQ(cursor_row(), 1) << c.text;
        EXPECT_EQ(console.rows_advanced, 0) << c.text;
    }
    // Unclipped again, the cursor is back on the screen and rows wrap.
    console_model_reset(10, 3, nullptr);
    console_model_clip(5);
    move_cursor(30, 1);
    EXPECT_EQ(cursor_column(), 30);
    console_model_clip(0);
    EXPECT_EQ(cursor_column(), 10);
    write_text("yz");
    EXPECT_EQ(cursor_row(), 2);
    EXPECT_EQ(row_chars(2), U"z         ");
    // A move beyond the edge stands only while clipping.
    move_cursor(20, 3);
    EXPECT_EQ(cursor_row(), 2);
}
