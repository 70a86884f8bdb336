// The job of the window's malware scan: the archive is extracted into the scan folder, the folder
// is scanned, and the folder is removed again whatever happened.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "common/progress.h"
#include "scan/scan_report.h"

namespace kivscan {

// Fills report; whatever ended the extraction or the scan is thrown on after the folder is gone.
void scanTask(const std::filesystem::path& archive, const std::string& password,
              const std::filesystem::path& scanDir, const std::shared_ptr<Report>& report,
              const ProgressFn& progress);

}  // namespace kivscan
