// Key decoding (placeholder).
#include "platform/keys.h"

// Takes the first byte as a whole key, so at_end is ignored.
size_t decode_key(const unsigned char* bytes, size_t length, bool, KeyCode* key) {
    key->code = length ? bytes[0] : -1;
    key->scan = 0;
    return length ? 1 : 0;
}
