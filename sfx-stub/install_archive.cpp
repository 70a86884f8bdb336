#include <windows.h>

#include <optional>
#include <system_error>

#include "created_folders.h"
#include "desktop_shortcut.h"
#include "download_archive.h"
#include "download_policy.h"
#include "file_names.h"
#include "install_engine.h"
#include "install_folder.h"
#include "installer_file_error.h"
#include "installer_text.h"
#include "kiv/reader.h"
#include "verify_download.h"

namespace kiv::stub {

std::filesystem::path downloadTempPath(const InstallerConfig& config) {
    return std::filesystem::path(expandEnvironment(L"%TEMP%")) / downloadFileName(config.name);
}

void installArchive(const InstallerData& data, const std::filesystem::path& folder, bool createShortcut,
                    const PhaseFn& phase, const ProgressFn& progress) {
    const InstallerConfig& config = data.config;
    requireAbsoluteInstallFolder(folder.native());
    // A failure from here on takes back the folders made here, as far as they stayed empty.
    CreatedFolders folders(folder);
    std::error_code ignored;

    std::filesystem::path source = data.exePath;
    std::uint64_t offset = data.archiveOffset;
    std::uint64_t length = data.archiveLength;
    std::optional<std::filesystem::path> download;
    if (data.isWebInstaller()) {
        requireVerifiableDownload(config.url, config.sha256);
        if (phase) {
            phase(kPhaseDownload);
        }
        const std::filesystem::path file = downloadTempPath(config);
        downloadArchive(config.url, file, config.size, progress);
        if (!config.sha256.empty()) {
            if (phase) {
                phase(kPhaseVerify);
            }
            verifyDownload(file, config.sha256, progress);
        }
        source = file;
        offset = 0;
        length = 0;
        download = file;
    }
    if (phase) {
        phase(kPhaseExtract);
    }
    try {
        const kiv::Reader reader(source, kiv::ReadOptions{"", 0, offset, length});
        reader.extractAll(folder, progress);
    } catch (...) {
        // Resuming can never mend a download that does not extract: the next attempt starts anew.
        if (download) {
            std::filesystem::remove(*download, ignored);
        }
        rethrowInInstallerWords();
    }
    folders.keep();
    if (download) {
        std::filesystem::remove(*download, ignored);
    }
    if (createShortcut && !config.shortcut.empty()) {
        createDesktopShortcut(folder / std::filesystem::path(config.shortcut), config, folder);
    }
}

}  // namespace kiv::stub
