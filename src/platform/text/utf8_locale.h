// The C library's UTF-8 locale, made once: the table behind the widths of
// characters and their letter case.
#pragma once
#include <locale.h>

// C.UTF-8, else the user's locale when that is a UTF-8 one (every UTF-8
// locale of the C library has the same tables); null when there is none.
// Made on the first call (on any thread) and kept for the process; the
// process's own locale is never changed.
locale_t utf8_locale();
