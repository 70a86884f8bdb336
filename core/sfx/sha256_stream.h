// The SHA-256 of a stream's content, read in 4 MiB chunks with progress after each: the one loop
// behind sha256File and the installer stub's check of the archive it downloaded.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>

#include "common/progress.h"

namespace kiv {

// 64 lower-case hexadecimal digits of all that `in` yields from where it stands, with
// progress(bytes hashed, total) after each chunk. bytesRead is set to 0 first and ends as the bytes
// hashed. Nothing when a read fails before the end, so a digest never stands for only a prefix.
std::optional<std::string> sha256Stream(std::istream& in, std::uint64_t& bytesRead, std::uint64_t total = 0,
                                        const ProgressFn& progress = {});

}  // namespace kiv
