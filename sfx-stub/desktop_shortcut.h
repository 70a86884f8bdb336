// The desktop shortcut to the installed program. Windows only.
#pragma once

#include <filesystem>

#include "installer_data.h"

namespace kiv::stub {

// Saves "<desktop>\<name>.lnk" (characters no file name may hold replaced by "_") pointing at
// `target` with `folder` as working folder. True when the link was saved. Initialises COM on the
// calling thread for its own duration.
bool createDesktopShortcut(const std::filesystem::path& target, const InstallerConfig& config,
                           const std::filesystem::path& folder);

}  // namespace kiv::stub
