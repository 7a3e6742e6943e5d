// The console model and both presenters fed any text, moves and colours:
// the input is a screen size, a presenter, a character set and a stream of
// operations, among them texts of the file system of any bytes, shown in
// cells of any character. The model keeps the cursor on the screen and
// agrees cell by cell with a plain model of the output rules, wide
// characters included. The plain presenter writes text and line feeds
// only; the terminal presenter writes its glyphs and well-formed control
// sequences, and no control byte but CR, LF, BS and BEL, no C1 control and
// no bidirectional control. Texts written at once give the same output
// bytes as written one character after the other (on a terminal while no
// wide character was drawn: one drawn over in part is blanked at each
// character, where a run blanks only what it leaves in part).
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/console/console.h"
#include "platform/console/console_model.h"
#include "platform/text/shown.h"
#include "platform/text/utf8.h"
#include "platform/text/width.h"

namespace {

struct Input {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool more() const { return at < size; }
    uint8_t byte() { return at < size ? data[at++] : 0; }
    int word() {
        uint32_t v = 0;
        for (int k = 0; k < 4; k++) v |= static_cast<uint32_t>(byte()) << (8 * k);
        return static_cast<int>(v);
    }
    std::string text() {
        size_t length = byte();
        std::string t;
        while (length-- > 0 && more()) {
            char c = static_cast<char>(byte());
            if (c == 0) break;  // the end of a C text
            t.push_back(c);
        }
        return t;
    }
};

// A cell of the plain model: its character, attribute and columns (0 in
// the right half of a wide character).
struct ShadowCell {
    uint32_t ch;
    unsigned char attr;
    int width;
};

// The output rules over a plain grid, for comparison with the model.
struct Shadow {
    int width, height, column = 1, row = 1;
    unsigned char attr = 7;
    std::vector<std::vector<ShadowCell>> rows;

    Shadow(int w, int h)
        : width(w),
          height(h),
          rows(static_cast<size_t>(h), std::vector<ShadowCell>(static_cast<size_t>(w), ShadowCell{' ', 7, 1})) {}

    void down() {
        if (row < height) {
            row++;
            return;
        }
        rows.erase(rows.begin());
        rows.emplace_back(static_cast<size_t>(width), ShadowCell{' ', attr, 1});
    }
    ShadowCell& at(int c) { return rows[static_cast<size_t>(row - 1)][static_cast<size_t>(c - 1)]; }
    // A character over columns column .. column + w - 1 of the row: every
    // wide character it covers in part is a blank after it.
    void draw(uint32_t ch, int w) {
        int last = column + w - 1;
        if (at(column).width == 0) at(column - 1) = ShadowCell{' ', attr, 1};
        if (at(last).width == 2) at(last + 1) = ShadowCell{' ', attr, 1};
        at(column) = ShadowCell{ch, attr, w};
        if (w == 2) at(column + 1) = ShadowCell{' ', attr, 0};
        column += w;
        if (column > width) {
            column = 1;
            down();
        }
    }
    void put(unsigned char c) {
        switch (c) {
        case 7: return;
        case 8:
            if (column > 1) column--;
            return;
        case 10: down(); return;
        case 13: column = 1; return;
        default: draw(c, 1);
        }
    }
    void write(const std::string& text) {
        for (char c : text) put(static_cast<unsigned char>(c));
    }
    // A shown character: a wide one fills the last column with a blank and
    // goes on the next row, or shows as '?' on a screen one column wide.
    void show(const ShownChar& shown) {
        if (shown.width == 2 && width < 2) return draw('?', 1);
        if (shown.width == 2 && column == width) draw(' ', 1);
        draw(shown.ch, shown.width);
    }
    void move(int c, int r) {
        if (c >= 1 && c <= width && r >= 1 && r <= height) column = c, row = r;
    }
    void clear() {
        for (auto& cells : rows) std::fill(cells.begin(), cells.end(), ShadowCell{' ', attr, 1});
        column = row = 1;
    }
};

void check_model(const Shadow& shadow) {
    FUZZ_CHECK(console.width == shadow.width && console.height == shadow.height);
    FUZZ_CHECK(console.cells.size() == static_cast<size_t>(shadow.width) * static_cast<size_t>(shadow.height));
    FUZZ_CHECK(console.top >= 0 && console.top < console.height);
    FUZZ_CHECK(cursor_column() >= 1 && cursor_column() <= console.width);
    FUZZ_CHECK(cursor_row() >= 1 && cursor_row() <= console.height);
    FUZZ_CHECK(cursor_column() == shadow.column && cursor_row() == shadow.row);
    FUZZ_CHECK(console.attr == shadow.attr);
}

void check_cells(const Shadow& shadow) {
    for (int r = 1; r <= shadow.height; r++) {
        for (int c = 1; c <= shadow.width; c++) {
            const Cell& cell = console_cell(c, r);
            const ShadowCell& want = shadow.rows[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)];
            FUZZ_CHECK(cell.ch == want.ch && cell.attr == want.attr && static_cast<int>(cell.width) == want.width);
            // A wide character is whole: its right half follows it.
            if (cell.width == 2) FUZZ_CHECK(c < shadow.width && console_cell(c + 1, r).width == 0);
            if (cell.width == 0) FUZZ_CHECK(c > 1 && console_cell(c - 1, r).width == 2);
        }
    }
}

// Text between the sequences: glyphs of the character set, never a control.
void check_glyph_bytes(const std::string& text, Charset charset) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    size_t at = 0;
    while (at < text.size()) {
        unsigned char b = bytes[at];
        FUZZ_CHECK(b >= 32 && b != 127);
        if (charset == Charset::ascii) FUZZ_CHECK(b < 128);
        if (charset != Charset::utf8) {
            at++;
            continue;
        }
        long code;
        int length = utf8_next(bytes + at, text.size() - at, &code);
        FUZZ_CHECK(code >= 32 && !(code >= 0x7F && code < 0xA0));  // valid, no C1 control
        FUZZ_CHECK(!is_bidi_control(code));
        at += static_cast<size_t>(length);
    }
}

void check_plain_output(const std::string& out, Charset charset) {
    std::string text;
    for (char c : out) {
        FUZZ_CHECK(c != 0x1b);
        if (c == '\n') {
            check_glyph_bytes(text, charset);
            text.clear();
        } else {
            text.push_back(c);
        }
    }
    check_glyph_bytes(text, charset);
}

void check_terminal_output(const std::string& out, Charset charset, bool colour) {
    std::string text;
    size_t k = 0;
    while (k < out.size()) {
        unsigned char c = static_cast<unsigned char>(out[k]);
        if (c == 0x1b) {
            // ESC [ parameters final: a well-formed CSI of the ones in use.
            check_glyph_bytes(text, charset);
            text.clear();
            FUZZ_CHECK(k + 1 < out.size() && out[k + 1] == '[');
            k += 2;
            while (k < out.size() && ((out[k] >= '0' && out[k] <= '9') || out[k] == ';')) k++;
            FUZZ_CHECK(k < out.size());
            char final = out[k++];
            FUZZ_CHECK(final == 'G' || final == 'H' || final == 'J' || final == 'm');
            if (!colour) FUZZ_CHECK(final != 'm');
            continue;
        }
        if (c < 32) {
            FUZZ_CHECK(c == '\r' || c == '\n' || c == '\b' || c == '\a');
            check_glyph_bytes(text, charset);
            text.clear();
            k++;
            continue;
        }
        text.push_back(static_cast<char>(c));
        k++;
    }
    check_glyph_bytes(text, charset);
}

struct Run {
    std::string output;
    bool terminal;
    bool wide;  // a wide character was drawn
};

// Runs the input's operations and gives the output bytes. one_by_one sends
// texts through the output rules byte by byte, and shown characters one at
// a time, the reference for the model's runs of characters.
Run run(const uint8_t* data, size_t size, bool one_by_one) {
    Input in{data, size};
    int width = in.byte();
    int height = in.byte() % 64;
    uint8_t flags = in.byte();
    PresenterKind kind = flags & 1 ? PresenterKind::terminal : PresenterKind::plain;
    Charset charset = static_cast<Charset>((flags >> 1) % 3);
    bool colour = (flags & 8) == 0;
    fuzz_console_in_memory(kind, width, height, charset, colour);
    bool wide = false;
    Shadow shadow(width > 0 ? width : 1, height > 0 ? height : 1);
    check_model(shadow);
    auto write = [&](const std::string& text) {
        if (one_by_one) {
            for (char c : text) console_model_put(static_cast<unsigned char>(c));
        } else {
            write_text(text.c_str());
        }
        shadow.write(text);
    };

    for (int ops = 0; in.more() && ops < 4096; ops++) {
        switch (in.byte() % 10) {
        case 0: write(in.text()); break;
        case 1: {
            int c = in.word();
            write_char(c);
            shadow.put(static_cast<unsigned char>(c & 0xFF));
            break;
        }
        case 2: {
            int column = in.byte() - 8;
            int row = in.byte() - 8;
            move_cursor(column, row);
            shadow.move(column, row);
            break;
        }
        case 3: {
            int c = in.word();
            set_text_colour(c);
            shadow.attr = static_cast<unsigned char>((shadow.attr & 0x70) | (c & 0x8F));
            break;
        }
        case 4: {
            int c = in.word();
            set_text_background(c);
            shadow.attr = static_cast<unsigned char>((shadow.attr & 0x8F) | ((c & 7) << 4));
            break;
        }
        case 5: {
            int fg = in.byte(), bg = in.byte();
            set_colours(fg, bg);
            shadow.attr = static_cast<unsigned char>((((shadow.attr & 0x70) | (fg & 0x8F)) & 0x8F) | ((bg & 7) << 4));
            break;
        }
        case 6:
            clear_window();
            shadow.clear();
            break;
        case 7:
            FUZZ_CHECK(get_char() == 13);  // flushes; no terminal to read keys from
            break;
        case 8: {
            // A formatted write longer than its first buffer.
            int field = (in.byte() | (in.byte() << 8)) % 1024;
            int value = in.word();
            std::string digits = std::to_string(value);
            if (static_cast<int>(digits.size()) < field)
                digits.insert(0, static_cast<size_t>(field) - digits.size(), ' ');
            if (one_by_one) {
                write(digits);
            } else {
                write_formatted("%*d", field, value);
                shadow.write(digits);
            }
            break;
        }
        case 9: {
            // A text of the file system: any bytes, in the console's cells.
            std::string text = in.text();
            std::vector<ShownChar> chars(text.size());
            size_t count = show_text(text.data(), text.size(), charset, chars.data());
            if (one_by_one) {
                for (size_t k = 0; k < count; k++) console_model_draw(&chars[k], 1);
            } else {
                write_file_text(text.data(), text.size());
            }
            for (size_t k = 0; k < count; k++) {
                shadow.show(chars[k]);
                wide = wide || chars[k].width == 2;
            }
            break;
        }
        }
        check_model(shadow);
    }
    check_cells(shadow);

    console_finish();
    std::string output = console_output_bytes();
    if (kind == PresenterKind::plain) {
        check_plain_output(output, charset);
    } else {
        check_terminal_output(output, charset, colour);
    }
    return {output, kind == PresenterKind::terminal, wide};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Run at_once = run(data, size, false);
    Run each = run(data, size, true);
    if (!at_once.terminal || !at_once.wide) FUZZ_CHECK(each.output == at_once.output);
    return 0;
}
