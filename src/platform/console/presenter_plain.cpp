// The plain presenter: text and nothing else, but the attribute sequences
// when colour is forced. The current row is kept by model column, so moves
// and carriage returns overwrite; a line feed writes it with its trailing
// blanks cut.
#include <algorithm>
#include <cstring>

#include "platform/console/presenters.h"

PlainPresenter::PlainPresenter(Output* out, const Glyphs* glyphs, int width)
    : out_(out), glyphs_(glyphs), line_(static_cast<size_t>(width > 0 ? width : 1), ' '), attrs_(line_.size(), 7) {}

bool PlainPresenter::row_holds_text() const {
    for (int k = 0; k < used_; k++) {
        unsigned char c = line_[static_cast<size_t>(k)];
        if (c != ' ' && c != 0) return true;
    }
    return false;
}

void PlainPresenter::write_row() {
    int n = used_;
    while (n > 0 && (line_[static_cast<size_t>(n - 1)] == ' ' || line_[static_cast<size_t>(n - 1)] == 0)) n--;
    size_t from = 0;
    while (from < static_cast<size_t>(n)) {
        size_t to = colour_ ? from + 1 : static_cast<size_t>(n);
        while (to < static_cast<size_t>(n) && attrs_[to] == attrs_[from]) to++;
        if (colour_) out_->put(TerminalPresenter::sgr_for(attrs_[from]).c_str());
        out_->keep_to(encode_glyphs(*glyphs_, line_.data() + from, to - from, out_->room(4 * (to - from))));
        from = to;
    }
    if (colour_ && n > 0) out_->put("\x1b[0m");
    out_->put('\n');
    std::fill(line_.begin(), line_.begin() + used_, ' ');
    used_ = 0;
}

void PlainPresenter::draw(int column, int, unsigned char ch, unsigned char attr) {
    line_[static_cast<size_t>(column - 1)] = ch;
    attrs_[static_cast<size_t>(column - 1)] = attr;
    if (column > used_) used_ = column;
}

void PlainPresenter::draw_run(int column, int, const unsigned char* chars, size_t count, unsigned char attr) {
    std::memcpy(line_.data() + (column - 1), chars, count);
    std::memset(attrs_.data() + (column - 1), attr, count);
    int end = column - 1 + static_cast<int>(count);
    if (end > used_) used_ = end;
}

void PlainPresenter::line_feed(int, int row, unsigned char) {
    write_row();
    row_ = row;
}

void PlainPresenter::carriage_return(int) {}

void PlainPresenter::wrap(int row, unsigned char) {
    write_row();
    row_ = row;
}

void PlainPresenter::move(int, int row) {
    // A move to another row ends the current one.
    if (row != row_) {
        if (row_holds_text()) {
            write_row();
        } else {
            std::fill(line_.begin(), line_.end(), ' ');
            used_ = 0;
        }
    }
    row_ = row;
}

void PlainPresenter::clear(unsigned char) {
    if (row_holds_text()) write_row();
    std::fill(line_.begin(), line_.end(), ' ');
    used_ = 0;
    row_ = 1;
}

void PlainPresenter::beep() {}

void PlainPresenter::flush(int) { out_->flush(); }

void PlainPresenter::finish(int) {
    if (row_holds_text()) write_row();
    out_->flush();
}
