// Names of the file system (bytes, read as UTF-8) as the listing sorts them
// and as the extension table compares them: the order text of a name and
// its code page 437 codes.
#include "platform/text/names.h"

#include <cstdint>

#include "platform/text/letter_case.h"
#include "platform/text/shown.h"
#include "platform/text/utf8.h"
#include "platform/text/width.h"

bool is_plain_text(const char* bytes, size_t length) {
    for (size_t k = 0; k < length; k++) {
        if (static_cast<unsigned char>(bytes[k] - 0x20) > 0x5E) return false;
    }
    return true;
}

size_t text_prefix_length(const char* bytes, size_t length, size_t chars) {
    const auto* text = reinterpret_cast<const unsigned char*>(bytes);
    size_t at = 0;
    for (; chars > 0 && at < length; chars--) {
        long code;
        at += text[at] < 0x80 ? 1 : static_cast<size_t>(utf8_next(text + at, length - at, &code));
    }
    return at;
}

namespace {

// The place in the order of a character above ASCII that code page 437
// lacks: that of its lower-case form, so that both cases sort together (Δ
// with δ, which code page 437 has; Ё with ё by the code point of ё). A
// lower-case form in ASCII (i of İ, k of the Kelvin sign) is not taken:
// every character above ASCII sorts before the ASCII ones.
uint32_t order_code(long code) {
    long lower = lower_case(code);
    if (lower < 0x80) lower = code;
    uint8_t cp437 = lower != code ? char_info(lower).cp437 : 0;
    return cp437 != 0 ? cp437 - 128u : 128 + static_cast<uint32_t>(lower);
}

}  // namespace

size_t order_text(const char* bytes, size_t length, char* out) {
    const auto* text = reinterpret_cast<const unsigned char*>(bytes);
    size_t n = 0;
    for (size_t at = 0; at < length;) {
        if (text[at] < 0x80) {
            unsigned char b = text[at++];
            out[n++] = b >= 0x20 && b < 0x7F ? static_cast<char>(b) : '?';
            continue;
        }
        long code;
        bool first = at == 0;
        at += static_cast<size_t>(utf8_step(text + at, length - at, &code));
        CharInfo info = char_info(code);
        // What shows as '?' sorts as '?'.
        if (shown_as(info, !first) == ShownAs::question) {
            out[n++] = '?';
            continue;
        }
        uint32_t r = info.cp437 != 0 ? info.cp437 - 128u : order_code(code);
        out[n++] = static_cast<char>(0x80 | r >> 14);
        out[n++] = static_cast<char>(0x80 | (r >> 7 & 0x7F));
        out[n++] = static_cast<char>(0x80 | (r & 0x7F));
    }
    out[n] = '\0';
    return n;
}

int cp437_codes(const char* bytes, size_t length, char* out, size_t room) {
    const auto* text = reinterpret_cast<const unsigned char*>(bytes);
    size_t n = 0;
    for (size_t at = 0; at < length; n++) {
        long code;
        at += static_cast<size_t>(utf8_next(text + at, length - at, &code));
        int cp437 = code >= 0x20 && code < 0x7F ? static_cast<int>(code) : char_info(code).cp437;
        if (cp437 == 0 || n == room) return -1;
        out[n] = static_cast<char>(cp437);
    }
    return static_cast<int>(n);
}
