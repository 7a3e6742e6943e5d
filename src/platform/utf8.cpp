// UTF-8 decoding, one character at a time.
#include "platform/utf8.h"

int utf8_next(const unsigned char* text, size_t remaining, long* code) {
    unsigned char lead = text[0];
    if (lead < 0x80) {
        *code = lead;
        return 1;
    }
    int length;
    long value;
    long minimum;
    // C0 and C1 could only begin overlong forms, and F5 upwards only values above U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        *code = -1;
        return 1;
    }
    if (remaining < static_cast<size_t>(length)) {
        *code = -1;
        return 1;
    }
    for (int k = 1; k < length; k++) {
        unsigned char next = text[k];
        if ((next & 0xC0) != 0x80) {
            *code = -1;
            // Only the lead byte is consumed, so in C3 41 the 41 is still decoded on its own.
            return 1;
        }
        value = (value << 6) | (next & 0x3F);
    }
    // The bit patterns alone let these through: E0 80 80 gives 0, below 0x800, and ED A0 80 gives
    // the surrogate D800.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        *code = -1;
        return 1;
    }
    *code = value;
    return length;
}
