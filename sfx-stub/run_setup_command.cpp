/*
 * Starts the setup program and waits a limited time, reporting nothing back to the caller.
 */
#include <windows.h>

#include "setup_command.h"
#include "unique_handle.h"

namespace kiv::stub {

void runSetupCommand(const std::filesystem::path& folder, std::wstring_view setup) {
    constexpr DWORD kWaitMs = 30000;
    // Not const, because CreateProcessW may write into the command line it is given.
    std::wstring commandLine = setupCommandLine(folder, setup);
    if (commandLine.empty()) {
        return;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        folder.c_str(), &startup, &process)) {
        return;
    }
    const UniqueHandle processHandle(process.hProcess);
    const UniqueHandle threadHandle(process.hThread);
    // A program still running after the wait carries on; only its handles are closed.
    WaitForSingleObject(processHandle.get(), kWaitMs);
}

}  // namespace kiv::stub
