/*
 * Turns a product name into file names, replacing characters one for one so that the name keeps
 * its length.
 */
#include "file_names.h"

namespace kiv::stub {

std::wstring replaceForbiddenFileNameChars(std::wstring_view name, bool alsoSpace) {
    constexpr std::wstring_view kForbidden = L"\\/:*?\"<>|";
    std::wstring out(name);
    for (wchar_t& c : out) {
        if (c < 0x20 || kForbidden.find(c) != std::wstring_view::npos || (alsoSpace && c == L' ')) {
            c = L'_';
        }
    }
    return out;
}

// "My App: 2" gives "kiv-sfx-My_App__2.kiv". Names that differ only in replaced characters share
// one file.
std::wstring downloadFileName(std::wstring_view name) {
    return L"kiv-sfx-" + replaceForbiddenFileNameChars(name, true) + L".kiv";
}

std::wstring shortcutFileName(std::wstring_view name) {
    return replaceForbiddenFileNameChars(name, false) + L".lnk";
}

}  // namespace kiv::stub
