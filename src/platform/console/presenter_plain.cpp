// The plain presenter: text and nothing else. The current row is kept by
// model column, so moves and carriage returns overwrite; a line feed writes
// it with its trailing blanks cut.
#include <algorithm>

#include "platform/console/presenters.h"

namespace {

const ShownChar blank = code_char(' ');

// A blank, or code 0 (drawn as a blank), with no marks.
bool is_blank(const ShownChar& shown) {
    return (shown.ch == ' ' || shown.ch == 0) && shown.width == 1 && shown.marks[0] == 0;
}

}  // namespace

PlainPresenter::PlainPresenter(Output* out, const Glyphs* glyphs, int width)
    : out_(out), glyphs_(glyphs), line_(static_cast<size_t>(width > 0 ? width : 1), blank) {}

bool PlainPresenter::row_holds_text() const {
    for (int k = 0; k < used_; k++) {
        if (!is_blank(line_[static_cast<size_t>(k)])) return true;
    }
    return false;
}

// Each cell's character once: the right half of a wide one is skipped
// (written as a blank only when its left half is gone).
void PlainPresenter::write_row() {
    size_t n = static_cast<size_t>(used_);
    while (n > 0 && is_blank(line_[n - 1])) n--;
    char* out = out_->room(max_cell_bytes * n + 1);
    for (size_t k = 0; k < n; k++) {
        const ShownChar& shown = line_[k];
        if (shown.width == 0) {
            if (k == 0 || line_[k - 1].width != 2) *out++ = ' ';
            continue;
        }
        out = encode_cell(*glyphs_, shown.ch, shown.marks, out);
    }
    *out++ = '\n';
    out_->keep_to(out);
    std::fill(line_.begin(), line_.begin() + used_, blank);
    used_ = 0;
}

void PlainPresenter::draw(int column, int, const ShownChar& shown, unsigned char) {
    size_t at = static_cast<size_t>(column - 1);
    line_[at] = shown;
    if (shown.width == 2 && at + 1 < line_.size()) line_[at + 1] = ShownChar{' ', {0, 0}, 0};
    int end = column - 1 + (shown.width == 2 ? 2 : 1);
    if (end > used_) used_ = std::min(end, static_cast<int>(line_.size()));
}

void PlainPresenter::draw_run(int column, int, const unsigned char* chars, size_t count, unsigned char) {
    ShownChar* cells = line_.data() + (column - 1);
    for (size_t k = 0; k < count; k++) cells[k] = code_char(chars[k]);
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
            std::fill(line_.begin(), line_.end(), blank);
            used_ = 0;
        }
    }
    row_ = row;
}

void PlainPresenter::clear(unsigned char) {
    if (row_holds_text()) write_row();
    std::fill(line_.begin(), line_.end(), blank);
    used_ = 0;
    row_ = 1;
}

void PlainPresenter::beep() {}

void PlainPresenter::flush(int) { out_->flush(); }

void PlainPresenter::finish(int) {
    if (row_holds_text()) write_row();
    out_->flush();
}
