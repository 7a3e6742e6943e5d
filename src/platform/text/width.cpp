// Character widths from the C library's table in a UTF-8 locale (wcwidth),
// the locale made once and made current only around the lookups.
#include "platform/text/width.h"

#include <langinfo.h>

#include <cwchar>

#include "platform/text/charset.h"

namespace {

locale_t utf8_locale() {
    static const locale_t locale = [] {
        locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
        if (made != nullptr) return made;
        made = newlocale(LC_CTYPE_MASK, "", nullptr);
        if (made != nullptr && charset_for_codeset(nl_langinfo_l(CODESET, made)) != Charset::utf8) {
            freelocale(made);
            made = nullptr;
        }
        return made;
    }();
    return locale;
}

}  // namespace

CharWidths::CharWidths() {
    locale_t table = utf8_locale();
    previous_ = table != nullptr ? uselocale(table) : nullptr;
}

CharWidths::~CharWidths() {
    if (previous_ != nullptr) uselocale(previous_);
}

bool is_bidi_control(long code) {
    return code == 0x061C || code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E) ||
           (code >= 0x2066 && code <= 0x2069);
}

int CharWidths::of(long code) const {
    if (code < 0x20 || (code >= 0x7F && code < 0xA0)) return -1;
    if (code < 0x7F) return 1;
    if (previous_ == nullptr || is_bidi_control(code)) return -1;
    int width = ::wcwidth(static_cast<wchar_t>(code));
    return width > 2 ? 2 : width;
}
