// Starting the installed program when the user closes a successful installer. Windows only.
#pragma once

#include <string>

namespace kiv::stub {

// Starts `run` (relative to `folder`) as the command line "\"folder\run\"" with `folder` as its
// current directory, not waiting for it. A program that does not start is ignored.
void runInstalledProgram(const std::wstring& folder, const std::wstring& run);

}  // namespace kiv::stub
