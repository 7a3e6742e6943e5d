// File-system texts as the console's cells: each character decoded, given
// its cell character and columns, and the combining marks joined to the
// character before them.
#include "platform/text/shown.h"

#include "platform/text/utf8.h"
#include "platform/text/width.h"

namespace {

constexpr ShownChar question{'?', {0, 0}, 1};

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
        if (charset == Charset::utf8 && info.cp437 == 0) {
            if (info.width == 0 && count > 0) {
                add_mark(&out[count - 1], code);
                continue;
            }
            if (info.width > 0) {
                shown = ShownChar{cell_unicode | static_cast<uint32_t>(code), {0, 0}, static_cast<uint8_t>(info.width)};
            }
        }
        out[count++] = shown;
        used += shown.width;
    }
    return count;
}

size_t chars_in_columns(const ShownChar* chars, size_t count, size_t columns, size_t* used) {
    size_t width = 0;
    size_t k = 0;
    for (; k < count && width + chars[k].width <= columns; k++) width += chars[k].width;
    *used = width;
    return k;
}
