// The system's own wording of a Windows error code, for messages the user reads. Windows only.
#pragma once

#include <windows.h>

#include <string>

namespace kiv::stub {

// FormatMessageW's text for `code` in the user's language, without its line break at the end;
// "error <code>" when the system has no text for it.
std::wstring systemErrorText(DWORD code);

}  // namespace kiv::stub
