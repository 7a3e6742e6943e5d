// The presenters' bytes: ECMA-48 for a terminal, plain text otherwise, in
// the output character set of the setup.
#include "platform/console/presenters.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console/console.h"
#include "platform/console/console_model.h"
#include "platform/console/test_seam.h"
#include "platform/text/charset.h"

namespace {

std::string& setup(PresenterKind kind, int width = 10, int height = 4, bool colour = true,
                   Charset charset = Charset::utf8) {
    ConsoleSetup s;
    s.kind = kind;
    s.width = width;
    s.height = height;
    s.colour = colour;
    s.charset = charset;
    console_setup(s);
    return console_output_bytes();
}

// What went out, after the end-of-process flush.
std::string finished() {
    console_finish();
    return console_output_bytes();
}

}  // namespace

TEST(TerminalPresenter, ColourSequences) {
    struct Case {
        unsigned char attr;
        const char* sgr;
    };
    const Case cases[] = {
        {0x07, "\x1b[0;37;49m"}, {0x01, "\x1b[0;34;49m"},   {0x0C, "\x1b[0;91;49m"},   {0x08, "\x1b[0;90;49m"},
        {0x0F, "\x1b[0;97;49m"}, {0x0E, "\x1b[0;93;49m"},   {0x1F, "\x1b[0;97;44m"},   {0x40, "\x1b[0;30;41m"},
        {0x63, "\x1b[0;36;43m"}, {0x8F, "\x1b[0;97;49;5m"}, {0xF5, "\x1b[0;35;47;5m"},
    };
    for (const Case& c : cases) EXPECT_EQ(TerminalPresenter::sgr_for(c.attr), c.sgr) << int(c.attr);
}

// What each presenter sends for a drawing, after the end-of-process flush.
// The terminal's column is not known at the start, so the first cell is
// placed by a carriage return.
TEST(Presenters, BytesOfEachDrawing) {
    struct Case {
        const char* what;
        PresenterKind kind;
        int width, height;
        bool colour;
        Charset charset;
        void (*draw)();
        std::string out;
    };
    const PresenterKind terminal = PresenterKind::terminal, plain = PresenterKind::plain;
    const Case cases[] = {
        {"attribute sent only when it changes", terminal, 10, 4, true, Charset::utf8,
         [] {
             set_colours(1, 0);
             write_text("ab");
             set_colours(1, 0);
             set_colours(5, 0);  // never drawn in
             set_colours(1, 0);
             write_text("c");
             set_colours(12, 0);
             write_text("d");
         },
         "\r\x1b[0;34;49mabc\x1b[0;91;49md\x1b[0m"},
        {"no colour sends no attributes", terminal, 10, 4, false, Charset::utf8,
         [] {
             set_colours(12, 1);
             write_text("ab");
             clear_window();
             write_text("c");
         },
         "\rab\x1b[2J\x1b[Hc"},
        {"cursor moves", terminal, 10, 4, false, Charset::utf8,
         [] {
             write_text("abcdef");
             move_cursor(3, 1);  // within the row: a column move
             write_text("X");
             move_cursor(2, 3);  // another row: an absolute position
             write_text("Y");
             write_text("\bZ");
             write_text("\b\bW");
         },
         "\rabcdef\x1b[3GX\x1b[3;2HY\bZ\rW"},
        // After a line feed the terminal may or may not have returned the
        // carriage, so the next cell is placed by an explicit column.
        {"line feed keeps the column whatever the tty", terminal, 10, 4, false, Charset::utf8,
         [] { write_text("abc\nd\n\re"); }, "\rabc\n\x1b[4Gd\n\re"},
        {"last column followed by CR LF", terminal, 4, 3, false, Charset::utf8, [] { write_text("abcdef"); },
         "\rabcd\r\nef"},
        {"clear sends the attribute, then erase and home", terminal, 10, 4, true, Charset::utf8,
         [] {
             set_colours(7, 1);
             clear_window();
             write_text("a");
         },
         "\x1b[0;37;44m\x1b[2J\x1b[Ha\x1b[0m"},
        {"beep is the bell", terminal, 10, 4, false, Charset::utf8, [] { write_text("\ra\x07"); }, "\ra\x07"},
        {"a message row", plain, 40, 5, true, Charset::utf8,
         [] {
             set_colours(12, 0);
             write_text("\n\rInvalid switch, so there.\n\r");
         },
         "\nInvalid switch, so there.\n"},
        {"rows with overwrites and trailing blanks cut", plain, 20, 5, true, Charset::utf8,
         [] {
             write_text("<MORE>");
             move_cursor(1, 1);
             write_text("abc\n\r");               // overwrites
             write_text("x\x07\b\by\rz   \n\r");  // no bell; moves overwrite; blanks cut
             write_text("tail");
         },
         "abcRE>\nz\ntail\n"},
        {"line feed keeps the column, a wrap ends the row", plain, 4, 3, true, Charset::utf8,
         [] {
             write_text("ab\ncd");
             write_text("wxyzq");
         },
         "ab\n  cd\nwxyz\nq\n"},
        {"clear writes the row and starts afresh", plain, 10, 4, true, Charset::utf8,
         [] {
             write_text("abc");
             clear_window();
             clear_window();  // an empty row is not written
             write_text("d");
         },
         "abc\nd\n"},
        {"the ASCII character set", plain, 10, 4, true, Charset::ascii, [] { write_text("\xfa\xc4\xc2\xb3\xdf\xe1"); },
         ".-+|#?\n"},
        {"the code page 437 character set", terminal, 10, 4, false, Charset::cp437, [] { write_text("\xfa\x1b"); },
         "\r\xfa?"},
        // 本 does not fit in the last column: a blank there, 本 on the next row.
        {"wide character at the last column", plain, 5, 4, true, Charset::utf8,
         [] { write_file_text("ab\xE6\x97\xA5\xE6\x9C\xAC", 8); }, "ab\xE6\x97\xA5\n\xE6\x9C\xAC\n"},
        {"wide character at the terminal's last column", terminal, 5, 4, false, Charset::utf8,
         [] { write_file_text("ab\xE6\x97\xA5\xE6\x9C\xAC", 8); }, "\rab\xE6\x97\xA5 \r\n\xE6\x9C\xAC"},
        // x over the right half of 日: the terminal is told to blank its left
        // half too, and so is the plain row.
        {"wide character drawn over in part", terminal, 10, 4, false, Charset::utf8,
         [] {
             write_file_text("\xE6\x97\xA5\xE6\x9C\xAC", 6);
             move_cursor(2, 1);
             write_text("x");
         },
         "\r\xE6\x97\xA5\xE6\x9C\xAC\r x"},
        {"wide character of a plain row drawn over in part", plain, 10, 4, true, Charset::utf8,
         [] {
             write_file_text("\xE6\x97\xA5\xE6\x9C\xAC", 6);
             move_cursor(3, 1);
             write_text("y");
         },
         "\xE6\x97\xA5y\n"},
    };
    for (const Case& c : cases) {
        setup(c.kind, c.width, c.height, c.colour, c.charset);
        c.draw();
        EXPECT_EQ(finished(), c.out) << c.what;
    }
}

TEST(TerminalPresenter, FlushLeavesTheCursorWhereTheModelHasIt) {
    std::string& out = setup(PresenterKind::terminal, 10, 4, false);
    write_text("<MORE>");
    move_cursor(cursor_column() - 6, cursor_row());
    get_char();  // no terminal: flushes and gives 13 at once
    EXPECT_EQ(out, "\r<MORE>\r");
}

TEST(PlainPresenter, NoEscapeSequences) {
    setup(PresenterKind::plain, 10, 4);
    set_colours(14, 3);
    write_text("a\x1b[31mb");
    move_cursor(5, 3);
    write_text("c");
    clear_window();
    std::string out = finished();
    EXPECT_EQ(out.find('\x1b'), std::string::npos);
    for (char c : out) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 32) << int(c);
}

// The command line's colour choice on each presenter: a terminal with
// colour (NO_COLOR unset) and without, and plain text, where colour comes
// only when forced, as runs of one attribute and a reset at each row's end.
TEST(Presenters, ColourChoice) {
    struct Case {
        PresenterKind kind;
        bool colour;  // of the setup: NO_COLOR unset
        ColourChoice choice;
        const char* out;
    };
    const Case cases[] = {
        {PresenterKind::terminal, true, ColourChoice::automatic, "\r\x1b[0;34;49mab\x1b[0;91;49mc\n\n\rx\x1b[0m"},
        {PresenterKind::terminal, true, ColourChoice::never, "\rabc\n\n\rx"},
        {PresenterKind::terminal, false, ColourChoice::always, "\r\x1b[0;34;49mab\x1b[0;91;49mc\n\n\rx\x1b[0m"},
        {PresenterKind::plain, true, ColourChoice::automatic, "abc\n\nx\n"},
        {PresenterKind::plain, true, ColourChoice::always,
         "\x1b[0;34;49mab\x1b[0;91;49mc\x1b[0m\n\n\x1b[0;91;49mx\x1b[0m\n"},
        {PresenterKind::plain, true, ColourChoice::never, "abc\n\nx\n"},
    };
    for (const Case& c : cases) {
        setup(c.kind, 10, 5, c.colour);
        console_choose_colour(c.choice);
        set_colours(1, 0);
        write_text("ab");
        set_colours(12, 0);
        write_text("c\n\r\n\rx");
        EXPECT_EQ(finished(), c.out) << static_cast<int>(c.kind) << " " << static_cast<int>(c.choice);
    }
}

TEST(Presenters, NamesInTheirOwnCharacters) {
    // 日 over two columns, é from its decomposed form, Ж, a bidirectional
    // control as '?'; in the other character sets '?' for what code page
    // 437 lacks.
    const std::string name =
        "a\xE6\x97\xA5"
        "e\xCC\x81\xD0\x96\xE2\x80\xAE";
    struct Case {
        PresenterKind kind;
        Charset charset;
        std::string out;
    };
    const Case cases[] = {
        {PresenterKind::terminal, Charset::utf8,
         "\ra\xE6\x97\xA5"
         "e\xCC\x81\xD0\x96?"},
        {PresenterKind::plain, Charset::utf8,
         "a\xE6\x97\xA5"
         "e\xCC\x81\xD0\x96?\n"},
        {PresenterKind::terminal, Charset::cp437, "\ra?e???"},
        {PresenterKind::plain, Charset::ascii, "a?e???\n"},
    };
    for (const Case& c : cases) {
        setup(c.kind, 20, 4, false, c.charset);
        write_file_text(name.data(), name.size());
        EXPECT_EQ(finished(), c.out) << static_cast<int>(c.charset);
    }
}
