// The controlling terminal: its keyboard mode and the restoration of the
// terminal on every way the process ends or stops.
#pragma once

// Takes the terminal whose mode is saved and restored (-1: none) and sets
// the handlers of the ending and stopping signals.
void terminal_setup(int tty_fd);

// Raw mode for reading keys: no echo, no line buffering, no CR to LF, the
// signal keys kept. Entered at the first key wait and kept until the end.
void terminal_enter_raw();

// Leaves the keyboard mode as it was found (normal flow).
void terminal_restore();

// The presenter has sent attribute sequences: an ending signal resets them.
void terminal_note_attributes_sent();

// True once after the process was continued from a stop.
bool terminal_take_continued();
