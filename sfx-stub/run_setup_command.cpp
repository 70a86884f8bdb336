#include <windows.h>

#include "common/unique_handle.h"
#include "setup_command.h"

namespace kiv::stub {

void runSetupCommand(const std::filesystem::path& folder, std::wstring_view setup) {
    constexpr DWORD kWaitMs = 30000;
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
    const KernelHandle processHandle(process.hProcess);
    const KernelHandle threadHandle(process.hThread);
    WaitForSingleObject(processHandle.get(), kWaitMs);
}

}  // namespace kiv::stub
