/*
 * Prepares licence bytes for an edit control, which breaks lines only at carriage return plus line
 * feed.
 */
#include "window/license_text.h"

#include <string_view>

#include "installer_text.h"

namespace kiv::stub {

std::wstring licenseDisplayText(const std::vector<std::uint8_t>& bytes) {
    std::string_view utf8(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (utf8.size() >= 3 && utf8.substr(0, 3) == "\xEF\xBB\xBF") {
        utf8.remove_prefix(3);
    }
    const std::wstring text = toWide(utf8);
    std::wstring shown;
    shown.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Looks back in the input, not the output: "a\nb" gains a carriage return, "a\r\nb" stays
        // unchanged.
        if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r')) {
            shown += L'\r';
        }
        shown += text[i];
    }
    return shown;
}

}  // namespace kiv::stub
