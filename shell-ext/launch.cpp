#include "launch.h"

#include <windows.h>

#include "common/unique_handle.h"
#include "module_path.h"

namespace kivshell {

namespace {

// The longest command line CreateProcessW takes, its terminating zero included. Windows refuses a
// longer one, but some compatibility layers cut it and start the program anyway, which would hand it
// a wrong path; such a line is never passed on.
constexpr std::size_t kLongestCommandLine = 32767;

}  // namespace

void launchGui(const std::wstring& arguments) {
    const std::wstring folder = moduleDirectory();
    if (folder.empty()) {
        // Without our own folder the line would name a Kivrel.exe elsewhere.
        return;
    }
    std::wstring line = L"\"" + folder + L"\\Kivrel.exe\" " + arguments;
    if (line.size() + 1 > kLongestCommandLine) {
        return;
    }
    // CreateProcessW may write into the command line, so it gets its own zero-terminated copy.
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &process)) {
        // Nothing waits for the program: both handles go at once.
        const kiv::KernelHandle thread(process.hThread);
        const kiv::KernelHandle started(process.hProcess);
    }
}

}  // namespace kivshell
