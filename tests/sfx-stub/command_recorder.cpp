// A stand-in for a setup command or an installed program: records that it ran by writing
// "<own name>.ran" beside itself with its command line and its current folder (UTF-8, one per
// line), then exits with 0 (1 when the record cannot be written).
#include <windows.h>

#include <fstream>
#include <string>

namespace {

std::string utf8(const std::wstring& text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr,
                        nullptr);
    return out;
}

}  // namespace

int wmain() {
    std::wstring self(32768, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    std::wstring folder(32768, L'\0');
    folder.resize(GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
    const std::wstring record = self.substr(0, self.find_last_of(L'.')) + L".ran";
    // Written under another name and renamed into place: a test that waits for the record to
    // appear reads it whole, never while this program is still writing it.
    const std::wstring part = record + L".part";
    {
        std::ofstream out(part.c_str(), std::ios::binary);
        out << utf8(GetCommandLineW()) << "\n" << utf8(folder) << "\n";
        if (!out.flush()) {
            return 1;
        }
    }
    return MoveFileExW(part.c_str(), record.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
