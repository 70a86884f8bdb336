// A stand-in setup program: writes the command line it received and its current folder, one per
// line in UTF-8, into "recorded.txt" beside itself, then exits with 0.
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
    const std::wstring record = self.substr(0, self.find_last_of(L'\\') + 1) + L"recorded.txt";
    std::ofstream out(record.c_str(), std::ios::binary);
    out << utf8(GetCommandLineW()) << "\n" << utf8(folder) << "\n";
    return 0;
}
