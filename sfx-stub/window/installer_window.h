// The installer window: shown when the installer starts without "/S". Windows only.
#pragma once

#include "installer_data.h"

namespace kiv::stub {

// Initialises COM, the common controls and GDI+, shows the window with the show command the process
// received, runs the message loop until the window is closed, joins a worker that is still recorded
// and returns the exit code (0). Main thread only.
int runInstallerWindow(const InstallerData& data, int showCommand);

}  // namespace kiv::stub
