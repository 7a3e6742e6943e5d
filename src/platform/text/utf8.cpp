// UTF-8 decoding, one character at a time: the lead byte gives the length
// and the range of the byte after it, which rules out overlong forms,
// surrogates and values above U+10FFFF as soon as that byte is there.
#include "platform/text/utf8.h"

#include <array>

namespace {

struct Lead {
    unsigned char length;     // 0: not a lead byte
    unsigned char low, high;  // the range of the second byte
    unsigned char bits;
};

constexpr Lead lead_of(unsigned b) {
    if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF, static_cast<unsigned char>(b & 0x1F)};
    if (b == 0xE0) return {3, 0xA0, 0xBF, 0};
    if (b == 0xED) return {3, 0x80, 0x9F, 0x0D};
    if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF, static_cast<unsigned char>(b & 0x0F)};
    if (b == 0xF0) return {4, 0x90, 0xBF, 0};
    if (b == 0xF4) return {4, 0x80, 0x8F, 0x04};
    if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF, static_cast<unsigned char>(b & 0x07)};
    return {0, 0, 0, 0};
}

// The bytes 128 to 255 as lead bytes, looked up rather than tested in turn.
constexpr std::array<Lead, 128> leads = [] {
    std::array<Lead, 128> table{};
    for (unsigned b = 0; b < 128; b++) table[b] = lead_of(b + 128);
    return table;
}();

}  // namespace

int utf8_next(const unsigned char* text, size_t remaining, long* code, bool* incomplete) {
    if (incomplete) *incomplete = false;
    if (text[0] < 0x80) {
        *code = text[0];
        return 1;
    }
    *code = -1;
    const Lead& lead = leads[text[0] - 0x80];
    if (lead.length == 0) return 1;
    long value = lead.bits;
    for (int k = 1; k < lead.length; k++) {
        if (static_cast<size_t>(k) >= remaining) {
            if (incomplete) *incomplete = true;
            return 1;
        }
        unsigned char b = text[k];
        if (b < (k == 1 ? lead.low : 0x80) || b > (k == 1 ? lead.high : 0xBF)) return 1;
        value = (value << 6) | (b & 0x3F);
    }
    *code = value;
    return lead.length;
}
