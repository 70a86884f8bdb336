// The rule for an install folder: it must be a full Windows path, so that nothing is ever installed
// into whatever the current folder happens to be.
#pragma once

#include <string_view>

#include "sfx/installer_paths.h"

namespace kiv::stub {

using kiv::isAbsoluteWindowsPath;

// kiv::KivError "install folder is empty" or "install folder is not an absolute path: " + folder.
void requireAbsoluteInstallFolder(std::wstring_view folder);

}  // namespace kiv::stub
