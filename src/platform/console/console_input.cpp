// The console's key input: get_char over the keyboard (raw mode, the
// output flushed first, the redraw after a stop and a continue, the end
// when the terminal is gone), and the line entry (read_line).
#include "platform/console/console.h"
#include "platform/console/console_state.h"
#include "platform/console/terminal.h"
#include "platform/keyboard/key_codes.h"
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

char* read_line(char* buffer) {
    int capacity = static_cast<unsigned char>(buffer[0]);
    int count = 0;
    for (;;) {
        int c = get_char();
        if (c == KEY_ENTER) break;
        if (c == 0) {
            int scan = get_char();
            if (scan != SCAN_LEFT) continue;  // other extended keys are ignored
            c = KEY_BACKSPACE;
        }
        if (c == KEY_BACKSPACE) {
            if (count > 0) {
                count--;
                write_text("\b \b");
            }
            continue;
        }
        if (count < capacity - 1) {
            buffer[2 + count] = static_cast<char>(c);
            count++;
            write_char(c);
        }
    }
    buffer[1] = static_cast<char>(count);
    buffer[2 + count] = 0;
    return buffer + 2;
}
