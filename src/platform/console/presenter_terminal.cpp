// The terminal presenter: the model's changes as ECMA-48 sequences through
// one output buffer. The terminal's column is tracked so that a line feed
// keeps the column as the model does, whatever the tty's output processing.
#include <string>

#include "platform/console/presenters.h"
#include "platform/console/terminal.h"

namespace {

// PC colour numbers 0 to 7 as ANSI colour numbers.
const int ansi_colour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

std::string TerminalPresenter::sgr_for(unsigned char attr) {
    int fg = attr & 0x0F;
    int bg = (attr >> 4) & 0x07;
    std::string s = "\x1b[0;";
    s += std::to_string(fg < 8 ? 30 + ansi_colour[fg] : 90 + ansi_colour[fg - 8]);
    s += ';';
    s += std::to_string(bg == 0 ? 49 : 40 + ansi_colour[bg]);
    if (attr & 0x80) s += ";5";
    s += 'm';
    return s;
}

TerminalPresenter::TerminalPresenter(Output* out, const Glyphs* glyphs, bool colour)
    : out_(out), glyphs_(glyphs), colour_(colour) {
    for (int a = 0; a < 256; a++) sgr_[a] = sgr_for(static_cast<unsigned char>(a));
}

void TerminalPresenter::sync_column(int column) {
    if (term_column_ == column) return;
    if (column == 1) {
        out_->put('\r');
    } else if (term_column_ > 0 && column == term_column_ - 1) {
        out_->put('\b');
    } else {
        out_->put("\x1b[", 2);
        out_->put_number(column);
        out_->put('G');
    }
    term_column_ = column;
}

void TerminalPresenter::send_attr(unsigned char attr) {
    if (!colour_ || sent_attr_ == attr) return;
    const std::string& s = sgr_[attr];
    out_->put(s.data(), s.size());
    sent_attr_ = attr;
    if (!attributes_used_) {
        attributes_used_ = true;
        terminal_note_attributes_sent();
    }
}

// A line feed at the terminal's bottom scrolls in a row blank in the
// terminal's current background: make that the model's current one.
void TerminalPresenter::match_background(unsigned char attr) {
    if (!colour_) return;
    int sent_bg = sent_attr_ < 0 ? 0 : (sent_attr_ >> 4) & 7;
    if (sent_bg != ((attr >> 4) & 7)) send_attr(attr);
}

void TerminalPresenter::draw(int column, int, const ShownChar& shown, unsigned char attr) {
    sync_column(column);
    send_attr(attr);
    out_->keep_to(encode_cell(*glyphs_, shown.ch, shown.marks, out_->room(max_cell_bytes)));
    term_column_ = column + shown.width;
}

void TerminalPresenter::draw_run(int column, int, const unsigned char* chars, size_t count, unsigned char attr) {
    sync_column(column);
    send_attr(attr);
    out_->keep_to(encode_glyphs(*glyphs_, chars, count, out_->room(4 * count)));
    term_column_ = column + static_cast<int>(count);
}

void TerminalPresenter::draw_chars(int column, int, const ShownChar* chars, size_t count, unsigned char attr) {
    sync_column(column);
    send_attr(attr);
    char* out = out_->room(max_cell_bytes * count);
    for (size_t k = 0; k < count; k++) {
        out = encode_cell(*glyphs_, chars[k].ch, chars[k].marks, out);
        column += chars[k].width;
    }
    out_->keep_to(out);
    term_column_ = column;
}

void TerminalPresenter::wrap(int row, unsigned char attr) {
    // The terminal would wait for the next character; the model has moved on.
    match_background(attr);
    out_->put("\r\n", 2);
    term_column_ = 1;
    row_ = row;
}

void TerminalPresenter::line_feed(int, int row, unsigned char attr) {
    match_background(attr);
    out_->put('\n');
    // With output processing a line feed also returns the carriage.
    if (term_column_ != 1) term_column_ = 0;
    row_ = row;
}

void TerminalPresenter::carriage_return(int) {}  // sent with the next cell

void TerminalPresenter::move(int column, int row) {
    if (row == row_) return;  // a column move, sent with the next cell
    out_->put("\x1b[", 2);
    out_->put_number(row);
    out_->put(';');
    out_->put_number(column);
    out_->put('H');
    term_column_ = column;
    row_ = row;
}

void TerminalPresenter::clear(unsigned char attr) {
    send_attr(attr);
    out_->put("\x1b[2J\x1b[H");
    term_column_ = 1;
    row_ = 1;
}

void TerminalPresenter::beep() { out_->put('\a'); }

// The terminal's cursor goes where the model's is.
void TerminalPresenter::flush(int column) {
    if (column > 0) sync_column(column);
    out_->flush();
}

void TerminalPresenter::finish(int column) {
    if (column > 0) sync_column(column);
    if (attributes_used_) out_->put("\x1b[0m");
    attributes_used_ = false;
    sent_attr_ = -1;
    out_->flush();
}

void TerminalPresenter::forget_state() {
    term_column_ = 0;
    sent_attr_ = -1;
}
