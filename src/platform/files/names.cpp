// Names of the file system (bytes, read as UTF-8) as the listing sorts them
// and as the extension table compares them: the order text of a name and
// its code page 437 codes.
#include <cstdint>

#include "platform/files/files.h"
#include "platform/text/cp437.h"
#include "platform/text/utf8.h"
#include "platform/text/width.h"

namespace {

// The code page 437 code of a character above ASCII, 128 to 255, or -1.
int high_code(long code) {
    if (code < 0xA0) return -1;
    int cp437 = unicode_to_cp437(static_cast<char32_t>(code));
    return cp437 < 128 ? -1 : cp437;
}

}  // namespace

bool is_plain_text(const char* bytes, size_t length) {
    for (size_t k = 0; k < length; k++) {
        unsigned char b = static_cast<unsigned char>(bytes[k]);
        if (b < 0x20 || b > 0x7E) return false;
    }
    return true;
}

size_t text_prefix_length(const char* bytes, size_t length, size_t chars) {
    const auto* text = reinterpret_cast<const unsigned char*>(bytes);
    size_t at = 0;
    for (; chars > 0 && at < length; chars--) {
        long code;
        at += static_cast<size_t>(utf8_next(text + at, length - at, &code));
    }
    return at;
}

size_t order_text(const char* bytes, size_t length, char* out) {
    const auto* text = reinterpret_cast<const unsigned char*>(bytes);
    CharWidths widths;
    size_t n = 0;
    for (size_t at = 0; at < length;) {
        long code;
        bool first = at == 0;
        at += static_cast<size_t>(utf8_next(text + at, length - at, &code));
        if (code >= 0x20 && code < 0x7F) {
            out[n++] = static_cast<char>(code);
            continue;
        }
        int cp437 = high_code(code);
        if (cp437 < 0) {
            int width = widths.of(code);  // what shows as '?' sorts as '?'
            if (width < 0 || (width == 0 && first)) {
                out[n++] = '?';
                continue;
            }
        }
        uint32_t r = cp437 >= 0 ? static_cast<uint32_t>(cp437 - 128) : 128 + static_cast<uint32_t>(code);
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
        int cp437 = code >= 0x20 && code < 0x7F ? static_cast<int>(code) : high_code(code);
        if (cp437 < 0 || n == room) return -1;
        out[n] = static_cast<char>(cp437);
    }
    return static_cast<int>(n);
}
