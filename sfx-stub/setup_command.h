// The setup command of the configuration: a program inside the install folder and its arguments.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kiv::stub {

// `setup` split at its first space: "\"" + folder\program + "\"", then " " + arguments when there
// are any. Empty when `setup` is empty.
std::wstring setupCommandLine(const std::filesystem::path& folder, std::wstring_view setup);

// Runs the setup command without a window, from the install folder, and waits for it up to 30 s.
// A program that does not start is ignored; the exit code is not read. Windows only.
void runSetupCommand(const std::filesystem::path& folder, std::wstring_view setup);

}  // namespace kiv::stub
