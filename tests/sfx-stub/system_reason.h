// The system's wording of an error code, read by the tests on their own, so that a test of the
// installer's messages does not take the wording from the code it checks. Windows only.
#pragma once

#include <windows.h>

#include <string>

namespace kiv::test {

inline std::wstring systemReason(DWORD code) {
    wchar_t buffer[512] = {};
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        code, 0, buffer, 512, nullptr);
    std::wstring text(buffer, length);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) {
        text.pop_back();
    }
    return text;
}

// The code CreateDirectoryW gives for a folder it cannot make; 0 when it could make it.
inline DWORD createFolderFailure(const std::wstring& folder) {
    return CreateDirectoryW(folder.c_str(), nullptr) ? 0 : GetLastError();
}

// A drive letter that names no drive here; 0 when every letter is taken.
inline wchar_t unusedDriveLetter() {
    const DWORD drives = GetLogicalDrives();
    for (wchar_t letter = L'Y'; letter > L'D'; --letter) {
        if ((drives & (1u << (letter - L'A'))) == 0) {
            return letter;
        }
    }
    return 0;
}

}  // namespace kiv::test
