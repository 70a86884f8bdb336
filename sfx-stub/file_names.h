// File names the installer makes from its product name.
#pragma once

#include <string>
#include <string_view>

namespace kiv::stub {

// Each character that no Windows file name may hold (\ / : * ? " < > | and the control characters)
// becomes "_"; with alsoSpace, spaces too.
std::wstring replaceForbiddenFileNameChars(std::wstring_view name, bool alsoSpace);

// "kiv-sfx-" + name (forbidden characters and spaces as "_") + ".kiv".
std::wstring downloadFileName(std::wstring_view name);

// name (forbidden characters as "_") + ".lnk".
std::wstring shortcutFileName(std::wstring_view name);

}  // namespace kiv::stub
