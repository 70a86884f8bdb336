/*
 * Tells full Windows paths from relative ones by their first three characters, without asking the
 * file system.
 */
#include "install_folder.h"

#include "common/errors.h"
#include "installer_text.h"

namespace kiv::stub {
namespace {

bool isSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

bool isDriveLetter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

}  // namespace

bool isAbsoluteWindowsPath(std::wstring_view path) {
    // "C:\a" matches here; "C:a" fails on its third character, and again below because 'C' is no
    // separator.
    if (path.size() >= 3 && isDriveLetter(path[0]) && path[1] == L':' && isSeparator(path[2])) {
        return true;
    }
    // "\\server\share" or "\\?\C:\...": two separators and a name after them.
    return path.size() >= 3 && isSeparator(path[0]) && isSeparator(path[1]) && !isSeparator(path[2]);
}

void requireAbsoluteInstallFolder(std::wstring_view folder) {
    // The path test would reject an empty folder too; this gives it its own message.
    if (folder.empty()) {
        throw KivError("install folder is empty");
    }
    if (!isAbsoluteWindowsPath(folder)) {
        throw KivError("install folder is not an absolute path: " + toUtf8(folder));
    }
}

}  // namespace kiv::stub
