#include "window/run_program.h"

#include <windows.h>

#include <filesystem>

#include "common/unique_handle.h"

namespace kiv::stub {

void runInstalledProgram(const std::wstring& folder, const std::wstring& run) {
    const std::filesystem::path program = std::filesystem::path(folder) / run;
    std::wstring commandLine = L"\"" + program.wstring() + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started = {};
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                       &startup, &started)) {
        KernelHandle process(started.hProcess);
        KernelHandle thread(started.hThread);
    }
}

}  // namespace kiv::stub
