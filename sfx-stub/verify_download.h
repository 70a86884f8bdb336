// The integrity check of a downloaded archive.
#pragma once

#include <filesystem>
#include <string_view>

#include "common/progress.h"

namespace kiv::stub {

// SHA-256 of the whole file in 4 MiB chunks, progress(bytes hashed, file size) after each. When the
// 64 lower-case hexadecimal digits differ from `expected`, the file is deleted and kiv::KivError
// "integrity check failed (SHA-256 mismatch)" is thrown. "cannot open downloaded file" when it cannot
// be opened; a read error counts as a mismatch. Runs on the calling thread.
void verifyDownload(const std::filesystem::path& file, std::string_view expected, const ProgressFn& progress);

}  // namespace kiv::stub
