// Letter case by the C library's table (towlower_l in its UTF-8 locale),
// which reads the locale's data and no state of the calling thread: the
// search's threads match names with it as the listing's thread does.
#include "platform/text/letter_case.h"

#include <cwctype>

#include "platform/text/utf8_locale.h"

long lower_case(long code) {
    if (code < 0x80) return code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code;
    if (code > 0x10FFFF) return code;
    locale_t table = utf8_locale();
    return table != nullptr ? static_cast<long>(towlower_l(static_cast<wint_t>(code), table)) : code;
}
