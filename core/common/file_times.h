// Reading and setting a file's last-write time in milliseconds since 1970, the same on every system.
#pragma once

#include <cstdint>
#include <filesystem>

namespace kiv {

// Last-write time (links followed) in milliseconds since 1970-01-01 UTC, truncated toward zero;
// 0 when it cannot be read.
std::int64_t fileTimeMs(const std::filesystem::path& path);
// Sets the last-write time; ms <= 0 does nothing, failures are ignored.
void setFileTimeMs(const std::filesystem::path& path, std::int64_t ms);

}  // namespace kiv
