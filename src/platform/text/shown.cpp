// File-system texts as the console's cells: each character decoded, given
// its cell character and columns, and the combining marks joined to the
// character before them.
#include "platform/text/shown.h"

#include <optional>

#include "platform/text/cp437.h"
#include "platform/text/utf8.h"
#include "platform/text/width.h"

namespace {

constexpr ShownChar question{'?', {0, 0}, 1};

// The code page 437 code of a character that it has at 32 to 126 or 128
// to 255, else -1.
int shown_code(long code) {
    if (code >= 0x20 && code < 0x7F) return static_cast<int>(code);
    if (code < 0xA0) return -1;  // invalid bytes, C0 and C1 controls, DEL
    int cp437 = unicode_to_cp437(static_cast<char32_t>(code));
    return cp437 < 128 ? -1 : cp437;  // none, or one of the glyphs kept at 1..31 and 127
}

void add_mark(ShownChar* to, long mark) {
    for (uint32_t& slot : to->marks) {
        if (slot == 0) {
            slot = static_cast<uint32_t>(mark);
            return;
        }
    }
}

}  // namespace

size_t show_text(const char* bytes, size_t length, Charset charset, ShownChar* out) {
    const auto* text = reinterpret_cast<const unsigned char*>(bytes);
    std::optional<CharWidths> widths;  // made at the first character above ASCII
    size_t count = 0;
    for (size_t at = 0; at < length;) {
        unsigned char b = text[at];
        if (b < 0x80) {
            out[count++] = b >= 0x20 && b != 0x7F ? ShownChar{b, {0, 0}, 1} : question;
            at++;
            continue;
        }
        long code;
        at += static_cast<size_t>(utf8_next(text + at, length - at, &code));
        int cp437 = shown_code(code);
        if (charset != Charset::utf8) {
            out[count++] = cp437 < 0 ? question : ShownChar{static_cast<uint32_t>(cp437), {0, 0}, 1};
            continue;
        }
        if (cp437 >= 0) {
            out[count++] = ShownChar{static_cast<uint32_t>(cp437), {0, 0}, 1};
            continue;
        }
        if (!widths) widths.emplace();
        int width = widths->of(code);
        if (width > 0) {
            out[count++] = ShownChar{cell_unicode | static_cast<uint32_t>(code), {0, 0}, static_cast<uint8_t>(width)};
        } else if (width == 0 && count > 0) {
            add_mark(&out[count - 1], code);
        } else {
            out[count++] = question;
        }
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
