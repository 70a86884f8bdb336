#include "tests/sfx-stub/installer_runner.h"

#include <stdexcept>
#include <thread>

#include "common/paths.h"
#include "common/utf8.h"
#include "support/system_failure.h"

namespace kiv::test {

namespace {

// A bound for a broken run (an installer waiting for an answer nobody gives), not a measurement.
constexpr DWORD kBrokenRunBoundMs = 5 * 60 * 1000;

}  // namespace

StartedInstaller::StartedInstaller(const std::filesystem::path& program, const std::wstring& arguments) {
    std::wstring line = L"\"" + program.wstring() + L"\"";
    if (!arguments.empty()) {
        line += L" " + arguments;
    }
    commandLine_ = wideToUtf8(line);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process_)) {
        throw systemFailure("cannot start " + commandLine_);
    }
}

StartedInstaller::~StartedInstaller() {
    // A timeout of 0 only asks whether the process is still running. Termination completes
    // asynchronously, so the second wait makes sure the process is gone before the test removes
    // its files.
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.hProcess, 99);
        WaitForSingleObject(process_.hProcess, INFINITE);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

DWORD StartedInstaller::wait() {
    if (WaitForSingleObject(process_.hProcess, kBrokenRunBoundMs) != WAIT_OBJECT_0) {
        throw std::runtime_error("test: " + commandLine_ + " still runs after five minutes");
    }
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
}

HWND StartedInstaller::waitForWindow() {
    struct Search {
        DWORD id;
        HWND found;
    } search{process_.dwProcessId, nullptr};
    for (DWORD waited = 0;; waited += 50) {
        if (waited > kBrokenRunBoundMs) {
            throw std::runtime_error("test: " + commandLine_ +
                                     " shows no window and still runs after five minutes");
        }
        EnumWindows(
            [](HWND window, LPARAM param) -> BOOL {
                auto* s = reinterpret_cast<Search*>(param);
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                if (owner == s->id && IsWindowVisible(window)) {
                    s->found = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr) {
            return search.found;
        }
        if (WaitForSingleObject(process_.hProcess, 50) != WAIT_TIMEOUT) {
            return nullptr;
        }
    }
}

DWORD runInstaller(const std::filesystem::path& program, const std::wstring& arguments) {
    StartedInstaller installer(program, arguments);
    return installer.wait();
}

ScopedEnvironment::ScopedEnvironment(const std::wstring& name, const std::wstring& value) : name_(name) {
    const DWORD need = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
    if (need > 0) {
        // The first call counts the terminator and the second does not: a value of 4 characters
        // needs 5, and the resize cuts the string back to 4.
        old_.assign(need, L'\0');
        old_.resize(GetEnvironmentVariableW(name.c_str(), old_.data(), need));
        had_ = true;
    }
    SetEnvironmentVariableW(name.c_str(), value.c_str());
}

ScopedEnvironment::~ScopedEnvironment() {
    // Passing null deletes the variable, so one that did not exist before is absent again and not
    // left empty.
    SetEnvironmentVariableW(name_.c_str(), had_ ? old_.c_str() : nullptr);
}

}  // namespace kiv::test
