// The plain presenter: text and nothing else, but the attribute sequences
// when colour is forced. The current row is kept by model column, so moves
// and carriage returns overwrite; a line feed writes it with its trailing
// blanks cut.
#include <algorithm>
#include <cstring>

#include "platform/console/presenters.h"

PlainPresenter::PlainPresenter(Output* out, const Glyphs* glyphs, int width) : out_(out), glyphs_(glyphs) {
    size_to(width);
}

void PlainPresenter::resize(int width) { size_to(width); }

void PlainPresenter::size_to(int width) {
    size_t columns = static_cast<size_t>(width > 0 ? width : 1);
    line_.assign(columns, ' ');
    attrs_.assign(columns, 7);
    others_.assign(columns, ShownChar{});
    kinds_.assign(columns, code);
    has_others_ = false;
    used_ = 0;
}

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
    // With colour, each run of one attribute after its sequence.
    size_t from = 0;
    while (from < n) {
        size_t to = colour_ ? from + 1 : n;
        while (to < n && attrs_[to] == attrs_[from]) to++;
        if (colour_) out_->put(TerminalPresenter::sgr_for(attrs_[from]).c_str());
        out_->keep_to(encode_columns(from, to, out_->room(max_cell_bytes * (to - from))));
        from = to;
    }
    if (colour_ && n > 0) out_->put("\x1b[0m");
    out_->put('\n');
    clear_line();
}

// The columns [from, to) of the current row, each character once: the
// right half of a wide one is skipped (written as a blank when its left
// half is gone).
char* PlainPresenter::encode_columns(size_t from, size_t to, char* out) const {
    if (!has_others_) return encode_glyphs(*glyphs_, line_.data() + from, to - from, out);
    for (size_t k = from; k < to; k++) {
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
    return out;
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

void PlainPresenter::draw(int column, int, const ShownChar& shown, unsigned char attr) {
    size_t at = static_cast<size_t>(column - 1);
    put(at, shown);
    std::fill(attrs_.begin() + at, attrs_.begin() + std::min(at + shown.width, attrs_.size()), attr);
}

void PlainPresenter::draw_run(int column, int, const unsigned char* chars, size_t count, unsigned char attr) {
    std::memcpy(line_.data() + (column - 1), chars, count);
    std::memset(attrs_.data() + (column - 1), attr, count);
    if (has_others_) std::fill_n(kinds_.begin() + (column - 1), count, code);
    int end = column - 1 + static_cast<int>(count);
    if (end > used_) used_ = end;
}

void PlainPresenter::draw_chars(int column, int, const ShownChar* chars, size_t count, unsigned char attr) {
    size_t start = static_cast<size_t>(column - 1);
    size_t at = start;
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
    std::fill(attrs_.begin() + start, attrs_.begin() + std::min(at, attrs_.size()), attr);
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
