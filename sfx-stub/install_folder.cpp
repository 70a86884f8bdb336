#include "install_folder.h"

#include "common/errors.h"
#include "installer_text.h"

namespace kiv::stub {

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
