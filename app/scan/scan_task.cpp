/*
 * Runs extraction, scan and cleanup in sequence, with the same progress function for the first
 * two. The shared report is filled only after the scan has finished, so a run that throws leaves
 * it as it was.
 */
#include "scan/scan_task.h"

#include <system_error>

#include "any/reader.h"
#include "common/errors.h"
#include "scan/scan_folder.h"

namespace kivscan {

namespace {

void removeQuietly(const std::filesystem::path& dir) {
    // Errors go into the code and are dropped, so a failed removal does not replace the exception
    // being passed on.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

}  // namespace

void scanTask(const std::filesystem::path& archive, const std::string& password,
              const std::filesystem::path& scanDir, const std::shared_ptr<Report>& report,
              const ProgressFn& progress) {
    // privateTempPath gives an empty path when no private folder could be made.
    if (scanDir.empty()) {
        throw kiv::KivError("cannot create a private temporary folder");
    }
    // A folder left over from an earlier scan would be scanned along.
    removeQuietly(scanDir);
    try {
        {
            // The inner block destroys the reader before the scan of the extracted files starts.
            kiv::any::Reader reader(archive, password, 0);
            reader.extractAll(scanDir, progress);
        }
        Report result = scanFolder(scanDir, progress);
        report->scannedFiles = result.scannedFiles;
        report->truncatedFiles = result.truncatedFiles;
        report->findings = std::move(result.findings);
    } catch (...) {
        removeQuietly(scanDir);
        throw;
    }
    removeQuietly(scanDir);
}

}  // namespace kivscan
