// Stands in for the desktop program beside a copy of the extension: records the exact command line
// it was started with and its current folder, then tells the waiting test. The record file and the
// event are named by the test in the environment, which the extension passes on unchanged.
#include <windows.h>

#include <string>

namespace {

std::wstring environmentValue(const wchar_t* name) {
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) {
        return {};
    }
    std::wstring value(size, L'\0');
    value.resize(GetEnvironmentVariableW(name, value.data(), size));
    return value;
}

std::wstring currentFolder() {
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    std::wstring value(size, L'\0');
    value.resize(GetCurrentDirectoryW(size, value.data()));
    return value;
}

}  // namespace

int wmain() {
    const std::wstring recordPath = environmentValue(L"KIVREL_STAND_IN_RECORD");
    const std::wstring eventName = environmentValue(L"KIVREL_STAND_IN_EVENT");
    if (recordPath.empty() || eventName.empty()) {
        return 2;
    }
    // Two lines of UTF-16: the command line, then the current folder.
    const std::wstring record = std::wstring(GetCommandLineW()) + L"\n" + currentFolder();
    const HANDLE file = CreateFileW(recordPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 3;
    }
    DWORD written = 0;
    const auto bytes = static_cast<DWORD>(record.size() * sizeof(wchar_t));
    const bool ok = WriteFile(file, record.data(), bytes, &written, nullptr) && written == bytes;
    CloseHandle(file);
    const HANDLE done = OpenEventW(EVENT_MODIFY_STATE, FALSE, eventName.c_str());
    if (done != nullptr) {
        SetEvent(done);
        CloseHandle(done);
    }
    return ok ? 0 : 4;
}
