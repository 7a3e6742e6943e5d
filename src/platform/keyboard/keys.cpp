// Decoding of what a terminal sends into the PC key codes: printable bytes,
// UTF-8 characters of code page 437, control keys, and the escape
// sequences of the cursor, editing and function keys. Anything else is
// consumed whole and ignored; a sequence never makes the reader wait for
// more than a bounded number of bytes.
#include "platform/keyboard/key_codes.h"
#include "platform/keyboard/keyboard.h"
#include "platform/text/cp437.h"
#include "platform/text/utf8.h"

namespace {

// The longest escape sequence waited for; a longer one is dropped.
constexpr size_t max_sequence = 32;

size_t give(KeyCode* key, int code, int scan, size_t used) {
    key->code = code;
    key->scan = scan;
    return used;
}

size_t ignore(KeyCode* key, size_t used) { return give(key, -1, 0, used); }

size_t extended(KeyCode* key, int scan, size_t used) { return give(key, 0, scan, used); }

// The scan code of a final byte without parameters (CSI or SS3), or 0.
int scan_of_final(unsigned char final) {
    switch (final) {
    case 'A': return SCAN_UP;
    case 'B': return SCAN_DOWN;
    case 'C': return SCAN_RIGHT;
    case 'D': return SCAN_LEFT;
    case 'H': return SCAN_HOME;
    case 'F': return SCAN_END;
    default: return 0;
    }
}

// The scan code of CSI <number> ~, or 0.
int scan_of_tilde(const unsigned char* params, size_t length) {
    if (length == 0 || length > 2) return 0;
    int n = 0;
    for (size_t k = 0; k < length; k++) {
        if (params[k] < '0' || params[k] > '9') return 0;
        n = n * 10 + (params[k] - '0');
    }
    switch (n) {
    case 1:
    case 7: return SCAN_HOME;
    case 4:
    case 8: return SCAN_END;
    case 2: return SCAN_INSERT;
    case 3: return SCAN_DELETE;
    case 5: return SCAN_PGUP;
    case 6: return SCAN_PGDN;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return SCAN_F1 + (n - 11);  // F1..F5
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return SCAN_F6 + (n - 17);  // F6..F10
    case 23: return SCAN_F11;
    case 24: return SCAN_F12;
    default: return 0;
    }
}

// A control sequence: ESC, the introducer at [1], parameter and
// intermediate bytes, one final byte.
size_t decode_sequence(const unsigned char* bytes, size_t length, bool at_end, KeyCode* key) {
    bool csi = bytes[1] == '[';
    size_t k = 2;
    // The Linux console's F1 to F5: ESC [ [ A..E.
    if (csi && length > 2 && bytes[2] == '[') {
        if (length < 4) return at_end ? ignore(key, length) : 0;
        if (bytes[3] >= 'A' && bytes[3] <= 'E') return extended(key, SCAN_F1 + (bytes[3] - 'A'), 4);
        return ignore(key, bytes[3] >= 0x40 && bytes[3] <= 0x7E ? 4 : 3);
    }
    size_t limit = length < max_sequence ? length : max_sequence;
    while (k < limit && bytes[k] >= 0x20 && bytes[k] <= 0x3F) k++;
    if (k == limit) {
        // No final byte yet: wait for more, but never past the longest
        // sequence, whose bytes are then dropped.
        if (at_end || limit == max_sequence) return ignore(key, limit);
        return 0;
    }
    unsigned char final = bytes[k];
    if (final < 0x40 || final > 0x7E) return ignore(key, k);  // broken off by another byte
    const unsigned char* params = bytes + 2;
    size_t params_length = k - 2;
    int scan = 0;
    if (params_length == 0) {
        scan = scan_of_final(final);
        if (!csi && final >= 'P' && final <= 'S') scan = SCAN_F1 + (final - 'P');  // SS3 F1..F4
    } else if (csi && final == '~') {
        scan = scan_of_tilde(params, params_length);
    }
    if (scan == 0) return ignore(key, k + 1);
    return extended(key, scan, k + 1);
}

size_t decode_escape(const unsigned char* bytes, size_t length, bool at_end, KeyCode* key) {
    if (length == 1) return at_end ? give(key, KEY_ESC, 0, 1) : 0;
    unsigned char next = bytes[1];
    if (next == '[' || next == 'O') return decode_sequence(bytes, length, at_end, key);
    if (next == KEY_ESC) return give(key, KEY_ESC, 0, 1);  // two Esc presses
    return ignore(key, 2);                                 // ESC with another key (Alt)
}

size_t decode_utf8(const unsigned char* bytes, size_t length, bool at_end, KeyCode* key) {
    long c;
    bool incomplete;
    int used = utf8_next(bytes, length, &c, &incomplete);
    if (incomplete) return at_end ? ignore(key, 1) : 0;  // the rest may still come
    if (c < 0) return ignore(key, 1);
    int code = unicode_to_cp437(static_cast<char32_t>(c));
    if (code >= 128 && code <= 255) return give(key, code, 0, static_cast<size_t>(used));
    return ignore(key, static_cast<size_t>(used));
}

}  // namespace

size_t decode_key(const unsigned char* bytes, size_t length, bool at_end, KeyCode* key) {
    key->code = -1;
    key->scan = 0;
    if (length == 0) return 0;
    unsigned char b = bytes[0];
    switch (b) {
    case '\r':
    case '\n': return give(key, KEY_ENTER, 0, 1);
    case 127:  // DEL
    case '\b': return give(key, KEY_BACKSPACE, 0, 1);
    case KEY_ESC: return decode_escape(bytes, length, at_end, key);
    case 0: return ignore(key, 1);  // Ctrl+Space: a 0 would read as an extended key
    default: break;
    }
    if (b < 0x80) return give(key, b, 0, 1);
    return decode_utf8(bytes, length, at_end, key);
}
