#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kiv::cli {

// The "--bg" value split at every ';', in order, empty pieces dropped.
std::vector<std::filesystem::path> splitBackgrounds(const std::wstring& list);

}  // namespace kiv::cli
