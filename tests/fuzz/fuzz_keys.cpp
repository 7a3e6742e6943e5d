// Any byte stream as keys. decode_key always decides on at most the bytes
// it was given, makes progress once the input has ended, gives codes in
// range, and decides a key by its own bytes alone. get_char, fed the same
// bytes, gives exactly that key stream; read_line builds the text those
// keys call for, never more than capacity - 1 characters.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/console/console.h"
#include "platform/console/console_model.h"
#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/test_seam.h"

namespace {

bool valid_scan(int scan) {
    return scan == 72 || scan == 80 || scan == 77 || scan == 75 || scan == 73 || scan == 81 || scan == 71 ||
           scan == 79 || scan == 82 || scan == 83 || (scan >= 59 && scan <= 68) || scan == 133 || scan == 134;
}

void check_key(const KeyCode& key) {
    if (key.code == -1) return;  // ignored
    if (key.code == 0) {
        FUZZ_CHECK(valid_scan(key.scan));
        return;
    }
    FUZZ_CHECK(key.scan == 0);
    FUZZ_CHECK(key.code >= 1 && key.code <= 255);
    FUZZ_CHECK(key.code != 10 && key.code != 127);  // LF gives 13, DEL gives 8
}

bool same(const KeyCode& a, const KeyCode& b) { return a.code == b.code && a.scan == b.scan; }

// The codes get_char must give for the bytes: each key's code, an extended
// key's scan code after its 0, ignored keys left out.
std::vector<int> decode_all(const uint8_t* data, size_t size) {
    std::vector<int> codes;
    size_t at = 0;
    while (at < size) {
        KeyCode key;
        size_t left = size - at;
        size_t used = decode_key(data + at, left, false, &key);
        FUZZ_CHECK(used <= left);
        if (used == 0) {
            // Undecided: only the end of the input decides, and then it must.
            used = decode_key(data + at, left, true, &key);
            FUZZ_CHECK(used >= 1 && used <= left);
        }
        check_key(key);
        // The key's own bytes decide it, with nothing after them.
        KeyCode alone;
        FUZZ_CHECK(decode_key(data + at, used, true, &alone) == used);
        FUZZ_CHECK(same(alone, key));
        at += used;
        if (key.code < 0) continue;
        codes.push_back(key.code);
        if (key.code == 0) codes.push_back(key.scan);
    }
    FUZZ_CHECK(at == size);
    return codes;
}

void feed(const uint8_t* data, size_t size) { keyboard_feed_for_test(reinterpret_cast<const char*>(data), size); }

// read_line over the codes as the console rules tell it.
struct Line {
    std::vector<unsigned char> text;
    size_t codes_read = 0;  // codes taken, the ending 13 included
    int column = 1;         // where the echo leaves the cursor
};

Line model_read_line(const std::vector<int>& codes, int capacity) {
    Line line;
    size_t k = 0;
    for (;;) {
        int c = k < codes.size() ? codes[k] : 13;  // no more keys: 13
        k++;
        if (c == 13) break;
        if (c == 0) {
            int scan = codes[k++];
            if (scan != 75) continue;
            c = 8;
        }
        if (c == 8) {
            if (!line.text.empty()) {
                line.text.pop_back();
                if (line.column > 1) line.column--;  // 8, blank, 8
            }
            continue;
        }
        if (static_cast<int>(line.text.size()) < capacity - 1) {
            line.text.push_back(static_cast<unsigned char>(c));
            if (c != 7) line.column++;  // a bell only beeps
        }
    }
    line.codes_read = k;
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<int> codes = decode_all(data, size);

    // get_char: the same stream, then 13 once the bytes have run out.
    fuzz_console_in_memory(PresenterKind::plain, 300, 3);
    feed(data, size);
    for (int expected : codes) FUZZ_CHECK(get_char() == expected);
    FUZZ_CHECK(get_char() == 13);

    // read_line with a capacity from the first byte.
    if (size == 0) return 0;
    int capacity = data[0];
    fuzz_console_in_memory(PresenterKind::plain, 300, 3);
    feed(data + 1, size - 1);
    std::vector<int> line_codes = decode_all(data + 1, size - 1);
    Line expected = model_read_line(line_codes, capacity);

    std::string text = read_line(static_cast<size_t>(capacity));
    FUZZ_CHECK(static_cast<int>(text.size()) <= (capacity > 0 ? capacity - 1 : 0));
    FUZZ_CHECK(text == std::string(expected.text.begin(), expected.text.end()));
    // The echo of every character taken and erased.
    FUZZ_CHECK(cursor_row() == 1);
    FUZZ_CHECK(cursor_column() == expected.column);

    // The keys after the line's Enter are still there, in order.
    for (size_t k = expected.codes_read; k < line_codes.size(); k++) FUZZ_CHECK(get_char() == line_codes[k]);
    if (expected.codes_read <= line_codes.size()) FUZZ_CHECK(get_char() == 13);
    return 0;
}
