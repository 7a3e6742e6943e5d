// The plain presenter: text and nothing else. The current row is kept by
// model column, so moves and carriage returns overwrite; a line feed writes
// it with its trailing blanks cut.
#include <algorithm>
#include <cstring>

#include "platform/console/presenters.h"

PlainPresenter::PlainPresenter(Output* out, const Glyphs* glyphs, int width)
    : out_(out),
      glyphs_(glyphs),
      line_(static_cast<size_t>(width > 0 ? width : 1), ' '),
      others_(line_.size()),
      kinds_(line_.size(), code) {}

// A column of another character is never blank: its code in line_ is a
// stand-in that is not one.
bool PlainPresenter::row_holds_text() const {
    for (int k = 0; k < used_; k++) {
        unsigned char c = line_[static_cast<size_t>(k)];
        if (c != ' ' && c != 0) return true;
    }
    return false;
}

// Only the columns drawn in need it.
void PlainPresenter::clear_line() {
    std::fill_n(line_.begin(), used_, ' ');
    if (has_others_) std::fill_n(kinds_.begin(), used_, code);
    has_others_ = false;
    used_ = 0;
}

void PlainPresenter::write_row() {
    size_t n = static_cast<size_t>(used_);
    while (n > 0 && (line_[n - 1] == ' ' || line_[n - 1] == 0)) n--;
    if (has_others_) {
        write_row_with_others(n, out_->room(max_cell_bytes * n + 1));
    } else {
        char* end = encode_glyphs(*glyphs_, line_.data(), n, out_->room(4 * n + 1));
        *end++ = '\n';
        out_->keep_to(end);
    }
    clear_line();
}

// Each column's character once: the right half of a wide one is skipped
// (written as a blank when its left half is gone).
void PlainPresenter::write_row_with_others(size_t n, char* out) {
    for (size_t k = 0; k < n; k++) {
        switch (kinds_[k]) {
        case code:
            std::memcpy(out, glyphs_->bytes[line_[k]], 4);
            out += glyphs_->length[line_[k]];
            break;
        case other: out = encode_cell(*glyphs_, others_[k].ch, others_[k].marks, out); break;
        case right_half:
            if (k == 0 || kinds_[k - 1] != other || others_[k - 1].width != 2) *out++ = ' ';
            break;
        }
    }
    *out++ = '\n';
    out_->keep_to(out);
}

void PlainPresenter::put(size_t at, const ShownChar& shown) {
    size_t end = std::min(at + shown.width, line_.size());
    if (shown.ch < 256 && shown.width == 1 && shown.marks[0] == 0) {
        line_[at] = static_cast<unsigned char>(shown.ch);
        kinds_[at] = code;
    } else {
        has_others_ = true;
        line_[at] = '?';
        others_[at] = shown;
        kinds_[at] = other;
        if (end > at + 1) {
            line_[at + 1] = '?';
            kinds_[at + 1] = right_half;
        }
    }
    if (static_cast<int>(end) > used_) used_ = static_cast<int>(end);
}

void PlainPresenter::draw(int column, int, const ShownChar& shown, unsigned char) {
    put(static_cast<size_t>(column - 1), shown);
}

void PlainPresenter::draw_run(int column, int, const unsigned char* chars, size_t count, unsigned char) {
    std::memcpy(line_.data() + (column - 1), chars, count);
    if (has_others_) std::fill_n(kinds_.begin() + (column - 1), count, code);
    int end = column - 1 + static_cast<int>(count);
    if (end > used_) used_ = end;
}

void PlainPresenter::draw_chars(int column, int, const ShownChar* chars, size_t count, unsigned char) {
    size_t at = static_cast<size_t>(column - 1);
    for (size_t k = 0; k < count; k++) {
        const ShownChar& shown = chars[k];
        if (shown.ch < 256 && shown.width == 1 && shown.marks[0] == 0) {
            line_[at] = static_cast<unsigned char>(shown.ch);
            kinds_[at++] = code;
        } else {
            put(at, shown);
            at += shown.width;
        }
    }
    if (static_cast<int>(at) > used_) used_ = static_cast<int>(at);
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
            clear_line();
        }
    }
    row_ = row;
}

void PlainPresenter::clear(unsigned char) {
    if (row_holds_text()) write_row();
    clear_line();
    row_ = 1;
}

void PlainPresenter::beep() {}

void PlainPresenter::flush(int) { out_->flush(); }

void PlainPresenter::finish(int) {
    if (row_holds_text()) write_row();
    out_->flush();
}
