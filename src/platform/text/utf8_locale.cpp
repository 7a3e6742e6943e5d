// The C library's UTF-8 locale, made once with newlocale.
#include "platform/text/utf8_locale.h"

#include <langinfo.h>

#include "platform/text/charset.h"

locale_t utf8_locale() {
    // The static is initialised once, with other threads waiting for it; a null result is kept too
    // and not tried again.
    static const locale_t locale = [] {
        locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
        if (made != nullptr) return made;
        made = newlocale(LC_CTYPE_MASK, "", nullptr);
        // The environment may name a locale of any codeset.
        if (made != nullptr && charset_for_codeset(nl_langinfo_l(CODESET, made)) != Charset::utf8) {
            freelocale(made);
            made = nullptr;
        }
        return made;
    }();
    return locale;
}
