// The names of the numbered volumes of a split archive.
#pragma once

#include <filesystem>
#include <vector>

namespace kiv {

// base + "." + n zero-padded to at least three digits: x.kiv, 1 -> x.kiv.001; 1000 -> x.kiv.1000.
std::filesystem::path volumeFileName(const std::filesystem::path& base, int n);

// True when the last element's extension is "." followed by one or more ASCII digits only.
bool isNumericExtension(const std::filesystem::path& path);

// The files of a split archive named by its first volume (x.7z.001: x.7z.001, x.7z.002, ... up to
// the first number missing, or standing as a link to a file elsewhere); any other path stands alone.
std::vector<std::filesystem::path> volumeSet(const std::filesystem::path& archive);

// The split archive's own name (x.7z for x.7z.001); any other path unchanged.
std::filesystem::path volumeSetName(const std::filesystem::path& archive);

}  // namespace kiv
