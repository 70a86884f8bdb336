// The silent install: "/S" on the command line, no window, the outcome in the exit code and, on
// failure, in "%TEMP%\kiv-sfx-error.log". Windows only.
#pragma once

#include <string>
#include <string_view>

#include "installer_data.h"

namespace kiv::stub {

// Installs into the "/D=" folder (or the configured one, expanded) on the calling thread, without
// shortcut, setup command or progress. 0 on success; 1 after writing the failure's text into the
// error log.
int runSilentInstall(const InstallerData& data, std::wstring_view commandLine);

// Replaces the error log's content with `text`, unchanged. A failure to write it is not reported.
void writeSilentErrorLog(std::string_view text);

}  // namespace kiv::stub
