// The library's per-user COM registration (HKEY_CURRENT_USER only, no administrator rights).
#pragma once

#include <windows.h>

namespace kivshell {

// Writes the class, its in-process server path (the library's full path, however long), the
// apartment threading model, the handlers for every file and every folder and the approval entry,
// then tells the shell. E_FAIL when the class key or the server path cannot be written (the rest
// is best effort); E_OUTOFMEMORY when memory runs out.
HRESULT registerServer() noexcept;

// Removes everything registerServer wrote except the approval key itself, then tells the shell.
// Never fails.
HRESULT unregisterServer() noexcept;

}  // namespace kivshell
