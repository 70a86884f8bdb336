// The shell's folder picker, owned by the installer window. UI thread only (COM apartment).
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace kiv::stub {

// The file-system path of the folder the user confirmed; nothing when the user cancels or the
// dialog cannot be created. No start folder is set.
std::optional<std::wstring> pickFolder(HWND owner);

}  // namespace kiv::stub
