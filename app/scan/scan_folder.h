// The malware scan of one folder: every regular file below it, at most its first 64 MiB, goes to
// AMSI. Knows nothing of archives. Runs on the calling thread (the job's worker).
#pragma once

#include <cstdint>
#include <filesystem>

#include "common/progress.h"
#include "scan/scan_report.h"

namespace kivscan {

// Bytes of one file that are read and scanned at most.
constexpr std::uint64_t kScanCap = 67108864;

// kiv::KivError when AMSI cannot start; file-system errors of the walk pass through, and so does
// whatever progress throws (kiv::Canceled). An unreadable file or a failed scan call is a finding.
Report scanFolder(const std::filesystem::path& folder, const ProgressFn& progress);

}  // namespace kivscan
