// Character widths from the C library's table in a UTF-8 locale (wcwidth)
// and code page 437 codes, kept by blocks of 256 characters, each made
// when it is first asked for.
#include "platform/text/width.h"

#include <cwchar>

#include "platform/text/cp437.h"
#include "platform/text/utf8_locale.h"

namespace {

constexpr long block_size = 256;
constexpr long block_count = 0x110000 / block_size;

// The format characters (category Cf) of Unicode 15, as ranges.
constexpr struct {
    long first;
    long last;
} format_characters[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

bool is_format_character(long code) {
    for (const auto& range : format_characters) {
        if (code >= range.first && code <= range.last) return true;
    }
    return false;
}

// A character's columns, by the table when there is one.
int8_t width_of(long code, bool table) {
    if (code >= 0x20 && code < 0x7F) return 1;
    if (code < 0xA0 || is_bidi_control(code)) return -1;
    int width = table ? ::wcwidth(static_cast<wchar_t>(code)) : -1;
    if (width == 0 && is_format_character(code)) return -1;
    return static_cast<int8_t>(width > 2 ? 2 : width);
}

// The blocks made so far; they last as long as the process.
CharInfo* blocks[block_count];

// The information of a code in a block not made yet: the block made, the
// widths from the table and then code page 437's characters in it. Out of
// line, so that the lookup in a block made already stays short.
[[gnu::noinline]] CharInfo info_in_new_block(long code) {
    long block = code / block_size;
    auto* infos = new CharInfo[block_size];
    locale_t table = utf8_locale();
    locale_t previous = table != nullptr ? uselocale(table) : nullptr;
    for (long k = 0; k < block_size; k++) infos[k] = {width_of(block * block_size + k, previous != nullptr), 0};
    if (previous != nullptr) uselocale(previous);
    for (int cp437 = 128; cp437 < 256; cp437++) {
        long unicode = static_cast<long>(cp437_to_unicode[cp437]);
        if (unicode / block_size == block) infos[unicode % block_size] = {1, static_cast<uint8_t>(cp437)};
    }
    blocks[block] = infos;
    return infos[code % block_size];
}

}  // namespace

bool is_bidi_control(long code) {
    return code == 0x061C || code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E) ||
           (code >= 0x2066 && code <= 0x2069);
}

bool is_zero_width_format(long code) { return is_format_character(code) && char_info(code).width < 0; }

CharInfo char_info(long code) {
    if (code < 0 || code > 0x10FFFF) return {-1, 0};
    const CharInfo* block = blocks[code / block_size];
    if (block == nullptr) return info_in_new_block(code);
    return block[code % block_size];
}
