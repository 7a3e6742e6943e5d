// Names of the file system (bytes, read as UTF-8) as the listing keeps,
// sorts and colours them: whether a text is plain ASCII, the bytes of its
// first characters, the order text of a name and the byte order the sort
// compares order texts in, and the code page 437 codes that the extension
// table compares.
#pragma once
#include <cstddef>
#include <cstdint>

// Whether every byte of a text of the file system is printable ASCII (32
// to 126): such a name shows, sorts and meets the extension table as it is.
bool is_plain_text(const char* bytes, size_t length);

// The bytes of the first chars characters of a text (bytes, read as UTF-8:
// a character, or a byte that does not start a valid sequence), at most
// length.
size_t text_prefix_length(const char* bytes, size_t length, size_t chars);

// The order text of a name (bytes, read as UTF-8), which the byte order of
// the sort (a to z as A to Z, every byte signed) puts in the name order:
// a printable ASCII character as itself; one that shows as '?' in a UTF-8
// locale (show_text) as '?'; any other as three bytes 0x80 | r >> 14,
// 0x80 | (r >> 7 & 0x7F), 0x80 | (r & 0x7F), with r its code page 437 code
// less 128 when code page 437 has it at 128 to 255, else that of its
// lower-case form (when that is not ASCII): the form's code page 437 code
// less 128, or 128 plus its code point. So the characters of code page 437
// come first in the order of their codes, then the others by the code
// points of their lower-case forms (Ё with ё, Δ with δ), all before ASCII
// and before the end of a shorter name. out needs room for 2 * length + 1
// bytes; returns the length written before its terminating zero.
size_t order_text(const char* bytes, size_t length, char* out);
inline constexpr size_t order_text_room(size_t length) { return 2 * length + 1; }

// The code page 437 codes of a text's characters (bytes, read as UTF-8)
// when code page 437 has every one of them (printable ASCII, or a code
// from 128 to 255) and there are at most room of them: their count, into
// out; -1 otherwise.
int cp437_codes(const char* bytes, size_t length, char* out, size_t room);

// The key byte of a byte of an order text (or of a plain text) for the
// sort: a to z taken as A to Z and every byte a signed 8-bit value, as an
// unsigned byte of the same order (the terminating zero gives 128).
constexpr uint8_t order_key_byte(unsigned char c) {
    unsigned char upper = c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
    return static_cast<uint8_t>(upper ^ 0x80);
}
