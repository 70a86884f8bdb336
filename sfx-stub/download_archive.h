// Downloading a web installer's archive over WinHTTP, resuming a partial file. Windows only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "common/progress.h"

namespace kiv::stub {

// Downloads `url` into `file`. A file already holding `expected` bytes or more (expected != 0) counts
// as complete and no request is made. A partial file is resumed with a range request; an answer that
// cannot continue it (416, a Content-Range that does not start at its end, a 206 without one) drops
// it and the whole file is asked for once more. progress(bytes in the file, total) after each read.
// Throws kiv::KivError with the download texts ("invalid download URL", "WinHTTP init failed",
// "cannot connect to server", "cannot create request", "download failed (network error)",
// "download failed (HTTP <code>)", "cannot write download file", "download failed (read error)",
// "disk write failed", "download incomplete (size mismatch)"). Blocks the calling thread.
void downloadArchive(const std::wstring& url, const std::filesystem::path& file, std::uint64_t expected,
                     const ProgressFn& progress);

}  // namespace kiv::stub
