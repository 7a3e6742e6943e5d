// The texts and colours of an entry, made when it is drawn: the size text,
// the attribute letters, the date and time texts, and the name and size
// colours with the lookup of the extension table. The texts are formatted
// by hand, as the printf forms would give them, so that drawing a row
// costs little.
#include "listing/entry_texts.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "platform/files/files.h"
#include "platform/text/ascii.h"
#include "platform/text/names.h"

namespace {

void two_digits(char* out, unsigned value) {
    out[0] = static_cast<char>('0' + value / 10 % 10);
    out[1] = static_cast<char>('0' + value % 10);
}

// Decimal digits of value, right-aligned in width with blanks in front;
// returns the characters written.
size_t right_aligned(char* out, uint64_t value, size_t width) {
    char digits[24];
    size_t n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    size_t length = 0;
    for (; length + n < width; length++) out[length] = ' ';
    while (n > 0) out[length++] = digits[--n];
    return length;
}

// bytes / 2^shift in units of 1 / scale, rounded as printf rounds the
// double: to nearest, an exact half to even. Dividing by a power of two is
// exact, so only the conversion of the size to double (above 2^53) rounds,
// and the caller has done that.
uint64_t scaled_size(uint64_t bytes, int shift, unsigned scale) {
    unsigned __int128 scaled = static_cast<unsigned __int128>(bytes) * scale;
    uint64_t whole = static_cast<uint64_t>(scaled >> shift);
    unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    unsigned __int128 remainder = scaled & ((half << 1) - 1);
    if (remainder > half || (remainder == half && (whole & 1))) whole++;
    return whole;
}

// value / scale with its decimals (scale 10 or 100) and the unit's letter.
void write_scaled(char* out, uint64_t value, unsigned scale, char letter) {
    size_t n = right_aligned(out, value / scale, scale == 100 ? 2 : 3);
    out[n++] = '.';
    if (scale == 100) {
        two_digits(out + n, static_cast<unsigned>(value % 100));
        n += 2;
    } else {
        out[n++] = static_cast<char>('0' + value % 10);
    }
    out[n++] = letter;
    out[n] = '\0';
}

// An extension against a text of the extension table (at most three
// characters), a to z taken as A to Z.
bool same_extension(const char* ext, const char* table_text) {
    for (size_t k = 0; k < 4; k++) {
        if (ascii_upper(ext[k]) != ascii_upper(table_text[k])) return false;
        if (ext[k] == '\0') return true;
    }
    return true;
}

}  // namespace

void format_size(int64_t size, char* out) {
    if (size < 0) {
        std::snprintf(out, 24, "%6" PRId64, size);
        return;
    }
    if (size <= 999998) {
        out[right_aligned(out, static_cast<uint64_t>(size), 6)] = '\0';
        return;
    }
    uint64_t bytes = static_cast<uint64_t>(static_cast<double>(size));
    // The first unit in which "%5.2f" (below 100.00) or else "%5.1f" (below
    // 1000.0) and the letter fit 6 characters; no 64-bit size reaches 8.01E.
    for (int k = 0; k < 4; k++) {
        int shift = 20 + 10 * k;
        uint64_t hundredths = scaled_size(bytes, shift, 100);
        if (hundredths < 10000) {
            write_scaled(out, hundredths, 100, "MGTP"[k]);
            return;
        }
        uint64_t tenths = scaled_size(bytes, shift, 10);
        if (tenths < 10000) {
            write_scaled(out, tenths, 10, "MGTP"[k]);
            return;
        }
    }
    write_scaled(out, scaled_size(bytes, 60, 100), 100, 'E');
}

void make_size_text(const Entry& entry, char* out) {
    if (entry.attributes & ATTR_DIRECTORY) {
        std::memcpy(out, " <DIR>", 7);
    } else {
        format_size(entry.size, out);
    }
}

void make_attribute_text(uint32_t attributes, char* out) {
    out[0] = attributes & ATTR_ARCHIVED ? 'A' : ' ';
    out[1] = attributes & ATTR_HIDDEN ? 'H' : ' ';
    out[2] = attributes & ATTR_READ_ONLY ? 'R' : ' ';
    out[3] = attributes & ATTR_LINK ? 'L' : attributes & ATTR_SYSTEM ? 'S' : ' ';
    out[4] = '\0';
}

void make_date_text(uint16_t date, char* out) {
    two_digits(out, (date >> 5) & 0x0F);
    out[2] = '-';
    two_digits(out + 3, date & 0x1F);
    out[5] = '-';
    two_digits(out + 6, ((date >> 9) + 1980u) % 100);
    out[8] = '\0';
}

void make_time_text(uint16_t time, char* out) {
    two_digits(out, time >> 11);
    out[2] = ':';
    two_digits(out + 3, (time >> 5) & 0x3F);
    out[5] = '\0';
}

bool takes_extension_colour(uint32_t attributes) {
    return (attributes & (ATTR_DIRECTORY | ATTR_READ_ONLY | ATTR_HIDDEN | ATTR_SYSTEM)) == 0;
}

ColourPair extension_colour(const char* ext, const Config& settings) {
    for (int k = 0; k < 10; k++) {
        if (same_extension(ext, settings.ext_name[k])) return settings.ext_colour[k];
    }
    return settings.default_file_colour;
}

ColourPair entry_name_colour(const Entry& entry, const Config& settings) {
    if (entry.attributes & ATTR_DIRECTORY) return settings.directory_colour;
    if (!takes_extension_colour(entry.attributes)) return settings.hidden_colour;
    if (!(entry.forms & ext_not_plain)) return extension_colour(entry.ext, settings);
    // Compared through code page 437: a character that it lacks matches no entry.
    char codes[4];
    const char* text = entry_ext(entry);
    int count = cp437_codes(text, std::strlen(text), codes, 3);
    if (count < 0) return settings.default_file_colour;
    codes[count] = '\0';
    return extension_colour(codes, settings);
}

ColourPair entry_size_colour(const Entry& entry, const Config& settings) {
    return entry.attributes & ATTR_DIRECTORY ? settings.directory_colour : settings.size_colour;
}
