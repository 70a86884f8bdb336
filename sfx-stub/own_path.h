// The full path of the running program's own file, at any length.
#pragma once

#include <filesystem>

namespace kiv::stub {

// Empty when the system cannot say.
std::filesystem::path ownExecutablePath();

}  // namespace kiv::stub
