// The column renderers read back from the console model: frame lines, cells
// and their colours, separators, fillers, long texts, names in every
// script and the pause rule.
#include "listing/render.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "../support/columns_check.h"
#include "config/settings.h"
#include "listing/entry.h"
#include "listing/layout.h"
#include "listing/scan.h"
#include "listing/state.h"
#include "platform/console/console_model.h"
#include "platform/files/files.h"
#include "support/console_rows.h"

namespace {

// Each is a single code page 437 byte and fills one screen column, so the size of a string built
// from them is also its width in columns.
const std::string H = "\xC4", T = "\xC2", B = "\xC1", V = "\xB3";
// Both ends take four columns. In the two-column frame, OPEN and 35 lines put the junction in
// column 4 + 35 + 1 = 40.
const std::string OPEN = "\xFA \xFA\xFA", CLOSE = "\xFA\xFA \xFA";

// The pattern may be longer than one byte: run(4, run(12, H) + T) gives four segments of 13
// columns, 52 in all.
std::string run(int n, const std::string& s) {
    std::string out;
    for (int k = 0; k < n; k++) out += s;
    return out;
}

// Rows are read back at the full 80 columns, so an expected text needs its trailing blanks. A text
// longer than 80 would be cut here without notice.
std::string padded(std::string text) {
    text.resize(80, ' ');
    return text;
}

// Bits 0 to 3 and bit 7 come from the foreground, bits 4 to 6 from the background: attr(7, 1) is
// 0x17.
unsigned char attr(int fg, int bg) { return static_cast<unsigned char>((fg & 0x8F) | ((bg & 7) << 4)); }

struct EntryShape {
    std::string name = "E";
    std::string ext = "TXT";
    int64_t size = 123;
};

// Entry number's attributes, date and time differ from its neighbours'.
Entry make(const EntryShape& s, const std::string& name, int number) {
    Entry e{};
    // The entry only borrows the text, so the string passed in must outlive it and must not move.
    e.name = name.c_str();
    e.name_length = static_cast<uint16_t>(name.size());
    std::snprintf(e.ext, sizeof e.ext, "%s", s.ext.c_str());
    e.size = s.size;
    uint32_t attributes = ATTR_ARCHIVED;
    // Entry 1 gets A and R, entry 2 only A, entry 3 all four letters, entry 6 A, H and S.
    if (number % 2) attributes |= ATTR_READ_ONLY;
    if (number % 3 == 0) attributes |= ATTR_HIDDEN | ATTR_SYSTEM;
    e.attributes = static_cast<uint8_t>(attributes);
    // The year since 1980 starts at bit 9, the month at bit 5 and the day at bit 0. The remainder
    // keeps the day within 1 to 28; entry 1 prints as 03-02-94.
    e.date = static_cast<uint16_t>((1994 - 1980) << 9 | 3 << 5 | (number % 28 + 1));
    e.time = static_cast<uint16_t>(17 << 11 | (number % 60) << 5);
    return e;
}

// The cell of an entry as the formatted writes of the layout give it.
std::string cell(const Entry& e, int columns) {
    char buffer[128];
    // This gives twelve columns only while the name has at most 8 characters and the extension at
    // most 3. Nothing is cut here, so tests of longer names write out the expected text
    // themselves.
    std::snprintf(buffer, sizeof buffer, "%-8s %-3s", e.name, e.ext);
    std::string out = buffer;
    if (columns == 6) return out;
    // 999999 already takes the second form and prints as 0.95M. With its blank, either form fills
    // seven columns as long as the number before the M stays below 100.
    if (e.size <= 999998) {
        std::snprintf(buffer, sizeof buffer, " %6" PRId64, e.size);
    } else {
        std::snprintf(buffer, sizeof buffer, " %5.2fM", static_cast<double>(e.size) / 1048576.0);
    }
    out += buffer;
    if (columns == 4) return out;
    std::snprintf(buffer, sizeof buffer, " %c%c%c%c", e.attributes & ATTR_ARCHIVED ? 'A' : ' ',
                  e.attributes & ATTR_HIDDEN ? 'H' : ' ', e.attributes & ATTR_READ_ONLY ? 'R' : ' ',
                  e.attributes & ATTR_SYSTEM ? 'S' : ' ');
    out += buffer;
    // The extra blank brings the cell to 12 + 7 + 5 + 1 = 25 columns, the width that row() uses
    // for its fillers.
    if (columns == 3) return out + " ";
    // Date and time add 9 and 6 columns, so a cell of the two-column layout is 12 + 7 + 5 + 9 + 6
    // = 39 wide.
    std::snprintf(buffer, sizeof buffer, " %02d-%02d-%02d %02d:%02d", (e.date >> 5) & 15, e.date & 31,
                  (e.date >> 9) + 80, e.time >> 11, (e.time >> 5) & 63);
    return out + buffer;
}

class Render : public ::testing::Test {
  protected:
    Listing listing;
    std::vector<Entry> shown;  // the entries listed, by number - 1
    // A deque leaves its elements in place when it grows at the end, so the name pointers held by
    // the entries stay valid. A vector could move short strings together with their characters.
    std::deque<std::string> names;

    // The settings of every listing the fixture builds.
    Config settings = default_settings();

    void SetUp() override {
        settings.pause = 0;
        settings.border_colour = {1, 0};
        settings.attribute_colour = {12, 0};
        settings.date_colour = {4, 0};
        settings.time_colour = {14, 0};
        settings.size_colour = {7, 1};
        settings.default_file_colour = settings.hidden_colour = {11, 0};
        for (ColourPair& colour : settings.ext_colour) colour = {11, 0};
        console_model_reset(80, 60, nullptr);
    }

    // A listing of n entries with the column ranges as the layout sets them.
    void build(int n, int columns, const std::vector<EntryShape>& shapes = {}) {
        shown.clear();
        for (int k = 1; k <= n; k++) {
            EntryShape s = k <= static_cast<int>(shapes.size()) ? shapes[k - 1] : EntryShape{};
            if (shapes.empty()) s.name = "E" + std::to_string(k);
            shown.push_back(make(s, names.emplace_back(s.name), k));
        }
        listing = Listing{};
        listing.settings = settings;
        listing.settings.auto_columns = 0;
        listing.settings.columns = columns;
        for (const Entry& e : shown) listing.entries.listed.push_back(&e);
        listing.entries.count = n;
        listing.layout.shape = column_shape(columns, listing.width, listing.entries.widest);
        int q = n / columns, r = n % columns, at = 0;
        for (int k = 0; k < columns; k++) {
            int count = q + (k < r ? 1 : 0);
            listing.layout.ranges[k] = {at, at + count};
            at += count;
        }
    }

    // The bytes of the entries, the display order and the ranges.
    std::string snapshot() const {
        std::string out(reinterpret_cast<const char*>(shown.data()), shown.size() * sizeof(Entry));
        for (const Entry* e : listing.entries.listed) out += e->name + std::string(1, '\0');
        out.append(reinterpret_cast<const char*>(listing.entries.listed.data()),
                   listing.entries.listed.size() * sizeof(const Entry*));
        out.append(reinterpret_cast<const char*>(listing.layout.ranges.data()), sizeof listing.layout.ranges);
        return out + std::to_string(listing.entries.count);
    }

    // Rows written as tokens: a digit (or letter from 10 on) is entry n's
    // cell, '|' a separator, 'f' a filler.
    std::string row(const std::string& tokens, int columns) {
        // Indexed by the number of columns; the zeros stand at counts that no test draws.
        static const int widths[7] = {0, 0, 39, 25, 19, 0, 12};
        std::string out;
        // A filler brings its own separator. "1|ff" in four columns is thus a cell, its separator
        // and two blank columns with theirs, while the last column leaves nothing behind.
        for (char t : tokens) {
            if (t == '|')
                out += V;
            else if (t == 'f')
                out += std::string(widths[columns], ' ') + V;
            else
                out += cell(shown[(t <= '9' ? t - '0' : t - 'a' + 10) - 1], columns);
        }
        return out;
    }
};

// Each line is 79 columns wide, with its junctions right after the cells: column 40 for two
// columns, 26 and 52 for three, 20, 40 and 60 for four, and 13, 26, 39, 52 and 65 for six.
const std::string top_lines[7] = {
    "",
    "",
    OPEN + run(35, H) + T + run(35, H) + CLOSE,
    OPEN + run(21, H) + T + run(25, H) + T + run(23, H) + CLOSE,
    OPEN + run(15, H) + T + run(19, H) + T + run(19, H) + T + run(15, H) + CLOSE,
    "",
    OPEN + run(8, H) + T + run(4, run(12, H) + T) + run(10, H) + CLOSE,
};
// The two-column line starts with a blank and has one line character fewer before the junction, 1
// + 4 + 34 = 39, so the junction still stands in column 40.
const std::string bottom_lines[7] = {
    "",
    "",
    " " + OPEN + run(34, H) + B + run(35, H) + CLOSE,
    OPEN + run(21, H) + B + run(25, H) + B + run(23, H) + CLOSE,
    OPEN + run(15, H) + B + run(19, H) + B + run(19, H) + B + run(15, H) + CLOSE,
    "",
    OPEN + run(8, H) + B + run(4, run(12, H) + B) + run(10, H) + CLOSE,
};

}  // namespace

TEST_F(Render, RowsSeparatorsFillersAndFrames) {
    struct Case {
        int n, columns;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {5, 2, {"1|4", "2|5", "3|"}},
        {6, 2, {"1|4", "2|5", "3|6"}},
        {7, 3, {"1|4|6", "2|5|7", "3|f"}},
        {1, 4, {"1|ff"}},
        {13, 4, {"1|5|8|b", "2|6|9|c", "3|7|a|d", "4|ff"}},
        {3, 6, {"1|2|3|ff"}},
        {7, 6, {"1|3|4|5|6|7", "2|ffff"}},
        {12, 6, {"1|3|5|7|9|b", "2|4|6|8|a|c"}},
    };
    for (const Case& c : cases) {
        SetUp();
        build(c.n, c.columns);
        std::string before = snapshot();
        render_columns(listing);
        SCOPED_TRACE(std::to_string(c.n) + " in " + std::to_string(c.columns));
        EXPECT_EQ(snapshot(), before) << "the drawing changed the listing";
        EXPECT_EQ(console_row_text(1), padded(""));
        ASSERT_EQ(top_lines[c.columns].size(), 79u);
        ASSERT_EQ(bottom_lines[c.columns].size(), 79u);
        EXPECT_EQ(console_row_text(2), padded(top_lines[c.columns]));
        int r = 3;
        for (const std::string& tokens : c.rows) EXPECT_EQ(console_row_text(r++), padded(row(tokens, c.columns)));
        EXPECT_EQ(console_row_text(r), padded(bottom_lines[c.columns]));
        EXPECT_EQ(console.row, r + 1);
        EXPECT_EQ(console.column, 1);
    }
}

TEST_F(Render, EveryJunctionMeetsASeparator) {
    for (int columns : {2, 3, 4, 6}) {
        SetUp();
        build(columns, columns);
        render_columns(listing);
        std::string top = console_row_text(2), line = console_row_text(3), bottom = console_row_text(4);
        for (int k = 0; k < 79; k++) {
            bool separator = line[k] == V[0];
            EXPECT_EQ(top[k] == T[0], separator) << columns << " columns, column " << k + 1;
            EXPECT_EQ(bottom[k] == B[0], separator) << columns << " columns, column " << k + 1;
        }
    }
}

TEST_F(Render, PartsInTheirColours) {
    build(2, 2);
    render_columns(listing);
    // Cell one of row 3: name, blank + size, blank + attributes, blank + date,
    // blank + time, then the separator; the frame in the border colour.
    struct Span {
        int from, to;
        unsigned char attr;
    };
    const Span spans[] = {
        {1, 12, attr(11, 0)},  {13, 19, attr(7, 1)}, {20, 24, attr(12, 0)}, {25, 33, attr(4, 0)},
        {34, 39, attr(14, 0)}, {40, 40, attr(1, 0)}, {41, 52, attr(11, 0)},
    };
    for (const Span& s : spans) {
        for (int col = s.from; col <= s.to; col++) EXPECT_EQ(console_cell(col, 3).attr, s.attr) << "column " << col;
    }
    for (int col = 1; col <= 79; col++) {
        EXPECT_EQ(console_cell(col, 2).attr, attr(1, 0));
        EXPECT_EQ(console_cell(col, 4).attr, attr(1, 0));
    }
}

TEST_F(Render, ThreeColumnBlankAndFillersInAttributeAndBorderColours) {
    build(1, 3);
    render_columns(listing);
    EXPECT_EQ(console_cell(25, 3).attr, attr(12, 0));  // the extra blank
    for (int col = 26; col <= 52; col++) EXPECT_EQ(console_cell(col, 3).attr, attr(1, 0)) << col;
}

TEST_F(Render, NameFieldKeepsItsTwelveColumns) {
    struct Case {
        const char* name;
        const char* ext;
        const char* shown;
    };
    const Case cases[] = {
        {"Documents", "   ", "Documents   "},                                         // no extension: the whole field
        {"node_modules", "   ", "node_modules"},                                      // 12 fit
        {"node_modules2", "   ", "node_module~"},  {"TRAILING", "", "TRAILING    "},  // a name that ends in a dot
        {"ABCDEFGH", "TXT", "ABCDEFGH TXT"},       {"ABCDEFGHI", "TXT", "ABCDEFG~ TXT"},  // with an extension: 8 fit
        {"ABCDEFGHIJKLMNOP", "c", "ABCDEFG~ c  "}, {"E", "c", "E        c  "},
    };
    for (const Case& c : cases) {
        SetUp();
        std::vector<EntryShape> shapes(1);
        shapes[0].name = c.name;
        shapes[0].ext = c.ext;
        build(1, 6, shapes);
        render_columns(listing);
        EXPECT_EQ(console_row_text(3).substr(0, 13), c.shown + V) << c.name << "." << c.ext;
    }
}

TEST_F(Render, LargeSizesKeepTheirBlankAndTheRowItsWidth) {
    std::string sep = V, filler19 = std::string(19, ' ') + V;
    std::vector<EntryShape> sizes(2);
    sizes[0].size = 104852358;
    sizes[1].size = 1048576000;
    build(2, 4, sizes);
    render_columns(listing);
    EXPECT_EQ(console_row_text(3), padded("E        TXT 100.0M" + sep + "E        TXT  0.98G" + sep + filler19));
    EXPECT_EQ(console_cell(13, 3).attr, attr(7, 1));
}

// On a screen as wide as the frame lines (and the rows of 2 and 4 columns),
// each ends in the last column: the rows follow each other with no empty
// row between them.
TEST_F(Render, RowsAsWideAsTheScreenLeaveNoEmptyRow) {
    for (int columns : {2, 4, 3, 6}) {
        int width = 79;
        SetUp();
        console_model_reset(width, 60, nullptr);
        build(2 * columns, columns);
        render_columns(listing);
        SCOPED_TRACE(std::to_string(columns) + " columns");
        EXPECT_EQ(console_row_text(2).substr(0, 4), OPEN);
        EXPECT_EQ(console_row_text(3).substr(0, 2), "E1");
        EXPECT_EQ(console_row_text(4).substr(0, 2), "E2");
        EXPECT_EQ(console_row_text(6), std::string(width, ' '));
        EXPECT_EQ(console.row, 6);
        EXPECT_EQ(console.column, 1);
    }
}

TEST(RenderPaging, PauseBeforeTheNextRowWouldScrollAnythingUnseenAway) {
    struct Case {
        long used, row_rows;
        int screen_rows;
        bool first_page, due;
    };
    // The cases agree with a limit of 24 used rows on the first page of a 25-row screen and 19 on
    // later ones. 23 + 1 still fits on the first, 24 + 1 does not; later, 16 + 2 fits and 18 + 2
    // does not.
    const Case cases[] = {
        // 80 columns: a header of 5 rows, then 19 rows a page on 25.
        {5 + 19, 1, 25, true, true},
        {5 + 18, 1, 25, true, false},
        {19, 1, 25, false, true},
        {18, 1, 25, false, false},
        // Rows wider than the screen take two rows each (60 columns; the
        // header takes 8): 8 rows on the first page, 9 on later ones.
        {8 + 2 * 8, 2, 25, true, true},
        {8 + 2 * 7, 2, 25, true, false},
        {2 * 9, 2, 25, false, true},
        {2 * 8, 2, 25, false, false},
        // A page of one row on 7 rows, of two on 8; 6 rows or fewer pause
        // after every row.
        {5 + 1, 1, 7, true, true},
        {1, 1, 7, false, true},
        {5 + 1, 1, 8, true, false},
        {5 + 2, 1, 8, true, true},
        {5 + 1, 1, 6, true, true},
        {1, 1, 6, false, true},
        {1, 1, 1, false, true},
        {1, 1, 0, true, true},
        {1, 1, -4, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(page_full(c.used, c.row_rows, c.screen_rows, c.first_page), c.due)
            << c.used << " + " << c.row_rows << " of " << c.screen_rows << (c.first_page ? ", first page" : "");
    }
}

namespace {

FindRecord found(const std::string& name) {
    FindRecord r;
    std::snprintf(r.name, sizeof r.name, "%s", name.c_str());
    r.attributes = ATTR_ARCHIVED;
    return r;
}

// The matches scanned in the order found and laid out in columns on width,
// with the settings given.
void scan_and_lay_out(const std::vector<std::string>& names, int columns, const Config& settings, Listing* listing,
                      int width = 80) {
    *listing = Listing{};
    listing->settings = settings;
    listing->settings.sort_method = 0;
    listing->settings.auto_columns = 0;
    listing->settings.columns = columns;
    listing->width = width;
    for (const std::string& name : names) add_match(found(name), &listing->entries);
    end_scan(&listing->entries, listing->settings.sort_method);
    listing->layout = layout_columns(listing->settings, listing->entries.count, listing->entries.widest, width);
}

}  // namespace

TEST_F(Render, NamesInEveryScriptAreCutAtWholeCharactersInColumns) {
    struct Case {
        std::string name;
        std::string shown;  // the 12 columns of name and extension
    };
    const Case cases[] = {
        {"Документы", "Документы   "},
        {"отчёт.pdf", "отчёт    pdf"},
        {"ελληνικά.doc", "ελληνικά doc"},
        {"Zdjęcia", "Zdjęcia     "},
        {"日本語.txt", "日本語   txt"},              // six columns and two blanks
        {"日本語のファイル.txt", "日本語~  txt"},    // what fits in 7: 日本語 and '~', a blank
        {"長い名前のファイルです", "長い名前の~ "},  // in 11: five of them and '~'
        {"日本語日本語", "日本語日本語"},            // exactly 12
        {"abcdefghijk日", "abcdefghijk~"},
        {"한국어.hwp", "한국어   hwp"},
        {"\xF0\x9F\x8E\x89party.txt", "\xF0\x9F\x8E\x89party  txt"},
        {"a.日本語", "a        日 "},  // an extension shows what fits in 3
        {"a.\xC3\xA9xe", "a        \xC3\xA9xe"},
        {"evil\xE2\x80\xAEtxt.exe", "evil?txt exe"},
        {"bad\xFF\xFE.txt", "bad??    txt"},
        {"cafe\xCC\x81", "cafe        "},  // the mark goes with its e (not kept in the cells)
    };
    for (const Case& c : cases) {
        SetUp();
        scan_and_lay_out({c.name}, 6, settings, &listing);
        render_columns(listing);
        EXPECT_EQ(console_row_utf8(3).substr(0, c.shown.size()), c.shown) << c.name;
        EXPECT_EQ(console_cell(13, 3).ch, 0xB3u) << c.name;  // the separator in column 13
    }
}

TEST_F(Render, SeparatorsOfNamesInEveryScriptStandUnderTheJunctions) {
    const std::vector<std::string> names = {
        "長い名前のファイルです.txt",
        "Документы_и_файлы",
        "日本語のファイル",
        "\xF0\x9F\x8E\x89\xF0\x9F\x8E\x89.md",
        "한국어파일이름.hwp",
        "ab日本語日本語日本語",
        "Zdjęcia z wakacji.jpeg",
        "e\xCC\x81t\xC3\xA9.\xE6\x97\xA5x",
        "plain.txt",
        "x\x01y.\xD0\xB4\xD0\xBE\xD0\xBA\xD1\x83",
        "ελληνικά.doc",
        "a.b",
    };
    for (int columns : {2, 3, 4, 6}) {
        SetUp();
        scan_and_lay_out(names, columns, settings, &listing);
        render_columns(listing);
        int rows = (static_cast<int>(names.size()) + columns - 1) / columns;
        for (int c = 1; c <= 79; c++) {
            bool junction = console_cell(c, 2).ch == 0xC2;
            for (int r = 3; r < 3 + rows; r++) {
                bool separator = console_cell(c, r).ch == 0xB3 && console_cell(c, r).width == 1;
                EXPECT_EQ(separator, junction) << columns << " columns, row " << r << ", column " << c;
            }
            EXPECT_EQ(console_cell(c, 3 + rows).ch == 0xC1, junction) << columns << " columns, column " << c;
        }
    }
}

// Wider than 80 columns the cells widen by the room left over, the
// extension first, as far as the names need; a name is cut only where the
// row has no room left.
TEST_F(Render, WidenedCellsShowNamesWholeAsFarAsTheRowHasRoom) {
    std::string seven_wide;
    for (int k = 0; k < 7; k++) seven_wide += "\xE6\x97\xA5";
    struct Case {
        int width, columns;
        std::vector<std::string> names;
        std::string row;  // the first row, to its last separator
    };
    const Case cases[] = {
        // 40 columns left, 6 a cell: the extension 1, the name part 5 of 8.
        {120, 6, {"image.jpeg", "Track 01 - Intro.mp3"}, "image         jpeg\u2502Track 01 - I~ mp3 \u2502"},
        // Room for both whole: no wider than they need.
        {250, 6, {"image.jpeg", "Track 01 - Intro.mp3"}, "image            jpeg\u2502Track 01 - Intro mp3 \u2502"},
        // A name without an extension takes the whole field.
        {250, 4, {"x86_64-linux-gnu-gcc", "a.c"}, "x86_64-linux-gnu-gcc      0\u2502a                c        0\u2502"},
        // The whole extension after the cut name part, in its own characters.
        {120,
         6,
         {"report.\xD0\xB4\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x82"},
         "report   \xD0\xB4\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x82\u2502"},
        // Wide characters never straddle the widened name part's end: 15,
        // 14 and 13 columns for a name part of 15.
        {94, 2, {"a" + seven_wide + ".txt", "b.txt"}, "a" + seven_wide + " txt      0 A    "},
        {92, 2, {"a" + seven_wide + ".txt", "b.txt"}, "a" + seven_wide.substr(3) + "~ txt      0 A    "},
        {90, 2, {"a" + seven_wide + ".txt", "b.txt"}, "a" + seven_wide.substr(6) + "~  txt      0 A    "},
    };
    for (const Case& c : cases) {
        SetUp();
        console_model_reset(c.width, 10, nullptr);
        scan_and_lay_out(c.names, c.columns, settings, &listing, c.width);
        render_columns(listing);
        std::string row = console_row_utf8(3);
        EXPECT_EQ(row.substr(0, c.row.size()), c.row) << c.width << ": " << c.names[0];
    }
}

// Every layout on widths from 40 to 1000, names of every script and width:
// wide characters at every offset, long and wide extensions, names without
// one, a name of 255 bytes. Every row fits in W - 1 columns, and every
// separator stands under a junction of the frame lines.
TEST_F(Render, EveryRowFitsTheWidthWithItsSeparatorsUnderTheJunctions) {
    std::string wide;  // 85 times 日: 255 bytes, 170 columns
    for (int k = 0; k < 85; k++) wide += "\xE6\x97\xA5";
    const std::vector<std::string> names = {
        wide,
        "a" + wide.substr(0, 150) + ".txt",
        wide.substr(0, 120) + "." + wide.substr(0, 60),
        "x." + std::string(200, 'e'),
        "Track 02 - Something longer.mp3",
        "python3.11-config",
        "node_modules",
        "e\xCC\x81t\xC3\xA9.\xE6\x97\xA5x",
        "\xF0\x9F\x8E\x89\xF0\x9F\x8E\x89.md",
        "bad\xFF\xFE.t\x01t",
        "a.b",
        "ab.c",
        "abc.d",
    };
    for (int width = 40; width <= 1000; width += width < 140 ? 1 : 29) {
        for (int columns : {2, 3, 4, 6}) {
            SetUp();
            console_model_reset(console_max_columns, 40, nullptr);
            scan_and_lay_out(names, columns, settings, &listing, width);
            render_columns(listing);
            ASSERT_EQ(columns_fault(width, attr(1, 0)), "") << columns << " columns on " << width;
        }
    }
}
