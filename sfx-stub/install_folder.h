// The rule for an install folder: it must be a full Windows path, so that nothing is ever installed
// into whatever the current folder happens to be.
#pragma once

#include <string_view>

namespace kiv::stub {

// "X:\..." or "X:/..." with a drive letter, or a UNC or device path ("\\server\share\...",
// "\\?\..."). A root-relative "\folder" or a drive-relative "C:folder" is not absolute.
bool isAbsoluteWindowsPath(std::wstring_view path);

// kiv::KivError "install folder is empty" or "install folder is not an absolute path: " + folder.
void requireAbsoluteInstallFolder(std::wstring_view folder);

}  // namespace kiv::stub
