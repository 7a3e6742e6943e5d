// The columns a character takes on a terminal, from the C library's width
// table in a UTF-8 locale, and the characters that never reach one.
#pragma once
#include <locale.h>

// A character's columns: 1, 2 for a wide one (East Asian wide and
// full-width characters, emoji), 0 for a combining mark (drawn with the
// character before it), or -1 for one that shows as '?': code -1 (a byte
// that is not valid UTF-8), a control character (C0, DEL, C1), a
// bidirectional control, and what the table cannot show (a character it
// does not know, the line and paragraph separators).
//
// The table is that of C.UTF-8, else of the user's locale when that is a
// UTF-8 one (every UTF-8 locale of the C library has the same widths); it
// is in effect on the calling thread while the object lives, so a text's
// characters take one switch of the thread's locale, and the process's
// locale stays "C". Without any UTF-8 locale every character above ASCII
// shows as '?'.
class CharWidths {
  public:
    CharWidths();
    ~CharWidths();
    CharWidths(const CharWidths&) = delete;
    CharWidths& operator=(const CharWidths&) = delete;

    int of(long code) const;

  private:
    locale_t previous_;
};

// U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069: the
// characters that change the direction of the text after them.
bool is_bidi_control(long code);
