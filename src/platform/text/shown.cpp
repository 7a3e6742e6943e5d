// File-system texts as the console's cells: each character decoded, given
// its cell character and columns, and the combining marks joined to the
// character before them.
#include "platform/text/shown.h"

#include <algorithm>

#include "platform/text/utf8.h"
#include "platform/text/width.h"

namespace {

constexpr ShownChar question{'?', {0, 0}, 1};
constexpr ShownChar tilde{'~', {0, 0}, 1};

// A zero slot is a free one. A third mark finds none and is dropped, so the first two stay in
// their order.
void add_mark(ShownChar* to, long mark) {
    for (uint32_t& slot : to->marks) {
        if (slot == 0) {
            slot = static_cast<uint32_t>(mark);
            return;
        }
    }
}

}  // namespace

size_t show_text(const char* bytes, size_t length, Charset charset, ShownChar* out, size_t columns) {
    const auto* text = reinterpret_cast<const unsigned char*>(bytes);
    size_t count = 0;
    size_t used = 0;
    // The test is <= so that a text filling the columns exactly still gives one character more.
    // With columns 3, "abcd" is read up to d (used 4), and the caller's count of 4 against a fit
    // of 3 tells that it must be cut.
    for (size_t at = 0; at < length && used <= columns;) {
        unsigned char b = text[at];
        if (b < 0x80) {
            out[count++] = b >= 0x20 && b != 0x7F ? ShownChar{b, {0, 0}, 1} : question;
            used++;
            at++;
            continue;
        }
        long code;
        at += static_cast<size_t>(utf8_step(text + at, length - at, &code));
        CharInfo info = char_info(code);
        // Where the output is code page 437 itself, its codes 128 to 159
        // would reach the terminal as those bytes, which an 8-bit terminal
        // takes for C1 controls (0x9B is CSI).
        bool shown_as_code = info.cp437 != 0 && (charset != Charset::cp437 || info.cp437 >= 160);
        ShownChar shown = shown_as_code ? ShownChar{info.cp437, {0, 0}, 1} : question;
        if (charset == Charset::utf8) {
            switch (shown_as(info, count > 0)) {
            // A mark is only reported when count > 0, so out[count - 1] exists. The continue goes
            // on with the outer loop: the mark takes no cell and no columns.
            case ShownAs::mark: add_mark(&out[count - 1], code); continue;
            case ShownAs::itself:
                shown = ShownChar{cell_unicode | static_cast<uint32_t>(code), {0, 0}, static_cast<uint8_t>(info.width)};
                break;
            case ShownAs::code:
            case ShownAs::question: break;
            }
        }
        out[count++] = shown;
        used += shown.width;
    }
    return count;
}

ShownAs shown_as(const CharInfo& info, bool after_a_character) {
    if (info.cp437 != 0) return ShownAs::code;
    if (info.width > 0) return ShownAs::itself;
    if (info.width == 0 && after_a_character) return ShownAs::mark;
    return ShownAs::question;
}

// Stops at the first character that does not fit, even if a narrower one follows: widths 2, 2, 1
// in 3 columns give one character and *used 2.
size_t chars_in_columns(const ShownChar* chars, size_t count, size_t columns, size_t* used) {
    size_t width = 0;
    size_t k = 0;
    for (; k < count && width + chars[k].width <= columns; k++) width += chars[k].width;
    *used = width;
    return k;
}

size_t cut_keeping_start(ShownChar* chars, size_t count, size_t columns, size_t* used) {
    size_t fit = chars_in_columns(chars, count, columns, used);
    if (fit == count || columns == 0) return fit;
    // Measured again with a column kept for '~'. Widths 1, 2, 1 in 3 columns: two characters fit
    // at first, then one in 2 columns, and '~' replaces the wide one, so *used is 2.
    fit = chars_in_columns(chars, fit, columns - 1, used);
    chars[fit++] = tilde;
    ++*used;
    return fit;
}

size_t cut_keeping_end(ShownChar* chars, size_t count, size_t columns, size_t* used) {
    size_t total = 0;
    for (size_t k = 0; k < count; k++) total += chars[k].width;
    *used = total;
    if (total <= columns) return 0;
    if (columns == 0) {
        *used = 0;
        return count;
    }
    // Walks back from the end. The total exceeds columns, so the loop stops with first at least 1
    // and the '~' has a place: "abcde" in 3 columns keeps "de", puts '~' over c and returns 2.
    size_t first = count;
    *used = 0;
    while (first > 0 && *used + chars[first - 1].width <= columns - 1) *used += chars[--first].width;
    chars[--first] = tilde;
    ++*used;
    return first;
}

size_t fit_in_field(ShownChar* chars, size_t count, const TextField& field, size_t* first, size_t* used) {
    *first = 0;
    size_t fit = chars_in_columns(chars, count, field.columns, used);
    if (fit == count || field.cut == TextCut::none) return fit;
    // The cut may be narrower than the field: with columns 10 and cut_columns 8, 9 plain
    // characters show whole, but 11 show as 7 and '~'.
    size_t room = std::min(field.cut_columns, field.columns);
    if (field.cut == TextCut::keep_start) return cut_keeping_start(chars, count, room, used);
    *first = cut_keeping_end(chars, count, room, used);
    return count;
}
