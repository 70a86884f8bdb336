// The full path of the running program's own file, at any length.
#pragma once

#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#endif

namespace kiv::stub {

// Empty when the system cannot say.
std::filesystem::path ownExecutablePath();

#ifdef _WIN32
// The file of a loaded module (null: the program), however long its path; empty on failure.
std::filesystem::path modulePath(HMODULE module);
#endif

}  // namespace kiv::stub
