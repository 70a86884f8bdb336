// The names of the numbered volumes of a split archive.
#pragma once

#include <filesystem>

namespace kiv {

// base + "." + n zero-padded to at least three digits: x.kiv, 1 -> x.kiv.001; 1000 -> x.kiv.1000.
std::filesystem::path volumeFileName(const std::filesystem::path& base, int n);

// True when the last element's extension is "." followed by one or more ASCII digits only.
bool isNumericExtension(const std::filesystem::path& path);

}  // namespace kiv
