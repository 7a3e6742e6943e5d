// The console's key input: get_char over the keyboard (raw mode, the
// output flushed first, the redraw after a stop and a continue, the end
// when the terminal is gone), the keys in their one encoding (read_key),
// and the line entry (read_line).
#include <string>

#include "platform/console/console.h"
#include "platform/console/console_state.h"
#include "platform/console/terminal.h"
#include "platform/keyboard/keyboard.h"

// Waits for a key in raw mode. After a stop and a continue, raw mode comes
// back and the screen on show is drawn again before the wait goes on; when
// the terminal is gone the process ends.
int get_char() {
    Console& state = console_state;
    for (;;) {
        if (terminal_take_continued()) {
            terminal_enter_raw();
            if (state.presenter) state.presenter->forget_state();
            if (state.redraw_after_continue) state.redraw_after_continue();
        }
        if (state.presenter) state.presenter->flush(model_column());
        terminal_enter_raw();
        int code;
        switch (keyboard_read(&code)) {
        case KeyRead::key: return code;
        case KeyRead::interrupted: break;
        case KeyRead::hang_up: end_process(1);
        }
    }
}

void console_on_continue(void (*redraw)()) { console_state.redraw_after_continue = redraw; }

Key read_key() {
    int c = get_char();
    if (c != 0) return c;
    return extended_key_base + get_char();
}

std::string read_line(size_t capacity) {
    std::string text;
    for (;;) {
        Key key = read_key();
        if (key == KEY_ENTER) break;
        if (key == KEY_BACKSPACE || key == KEY_LEFT) {
            if (!text.empty()) {
                text.pop_back();
                write_text("\b \b");
            }
            continue;
        }
        if (key >= extended_key_base) continue;  // other extended keys are ignored
        if (text.size() + 1 < capacity) {
            text.push_back(static_cast<char>(key));
            write_char(key);
        }
    }
    return text;
}
