// The running program's own file and its folder, at any path length: the folder holds what ships
// beside the program (the engine, the installer stub), the installer stub reads its payload from
// its own file.
#pragma once

#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#endif

namespace kiv {

// Empty when the system cannot say.
std::filesystem::path programFile();
// programFile's folder; empty when the system cannot say.
std::filesystem::path programFolder();

#ifdef _WIN32
// The file of a loaded module (null: the program), however long its path; empty on failure.
std::filesystem::path moduleFile(HMODULE module);
#endif

}  // namespace kiv
