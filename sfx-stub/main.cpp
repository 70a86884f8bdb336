// The installer's entry point: read the payload, then install silently or show the window.
#include <windows.h>

#include <string_view>

#include "command_line.h"
#include "installer_data.h"
#include "silent_install.h"
#include "startup_failure.h"
#include "window/installer_window.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int showCommand) {
    using namespace kiv::stub;
    // Installers run from download folders: every library loaded later comes from the system folder,
    // never from beside the program.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    const std::wstring_view arguments = commandLine != nullptr ? commandLine : L"";
    const bool silent = isSilentCommandLine(arguments);
    if (!readInstallerData()) {
        reportMissingPayload(silent);
        return 1;
    }
    if (silent) {
        return runSilentInstall(installerData(), arguments);
    }
    return runInstallerWindow(installerData(), showCommand);
}
