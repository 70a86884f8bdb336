// One installation: the install folder, the download of a web installer, the extraction, the
// desktop shortcut and the setup command. Windows only.
#pragma once

#include <windows.h>

#include <filesystem>
#include <functional>
#include <string>

#include "common/progress.h"
#include "install_messages.h"
#include "installer_data.h"

namespace kiv::stub {

using PhaseFn = std::function<void(int phase)>;  // an InstallPhase

// Installs into `folder`: checks that it is an absolute path, creates it, downloads and checks a
// web installer's archive, extracts everything, removes the download, and makes the desktop
// shortcut when asked for and configured. Either callback may be empty; progress comes from the
// archive reader's writer thread during extraction. Throws on failure: kiv::KivError with the texts
// of the folder creation, the download and the archive reader, file-system failures in the
// installer's own words with the system's reason. A failure removes the folders this call made,
// those that stayed empty; a downloaded archive that cannot be extracted is deleted (resuming could
// never mend it). Blocks the calling thread.
void installArchive(const InstallerData& data, const std::filesystem::path& folder, bool createShortcut,
                    const PhaseFn& phase, const ProgressFn& progress);

// "%TEMP%\kiv-sfx-<name>.kiv", where a web installer's archive is downloaded.
std::filesystem::path downloadTempPath(const InstallerConfig& config);

// Thread body of a windowed installation: runs installArchive (and the setup command when runSetup),
// posting WM_SFX_PHASE, WM_SFX_PROGRESS (only when the per-mille value changes) and finally
// WM_SFX_DONE (1 success, 0 failure) to `window`. Before posting WM_SFX_DONE with 0 it writes the
// failure's text into installErrorText(). Never throws.
void installWorker(const InstallerData& data, HWND window, std::filesystem::path folder, bool createShortcut,
                   bool runSetup);

// The text of the last failed installation. Written by the worker before it posts WM_SFX_DONE with
// 0; read by the window only after joining the worker.
std::wstring& installErrorText();

}  // namespace kiv::stub
