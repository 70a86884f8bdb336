#include "rar/name_locale.h"

#ifndef _WIN32
#include <locale.h>
#include <clocale>
#endif

namespace kiv {

#ifdef _WIN32

Utf8NameLocale::Utf8NameLocale() = default;
Utf8NameLocale::~Utf8NameLocale() = default;

#else

Utf8NameLocale::Utf8NameLocale() {
    locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (utf8 == static_cast<locale_t>(nullptr)) {
        return;
    }
    utf8_ = utf8;
    previous_ = uselocale(utf8);
}

Utf8NameLocale::~Utf8NameLocale() {
    if (utf8_ == nullptr) {
        return;
    }
    uselocale(static_cast<locale_t>(previous_));
    freelocale(static_cast<locale_t>(utf8_));
}

#endif

}  // namespace kiv
