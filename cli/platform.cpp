#include "platform.h"

#include <clocale>
#include <cstring>
#include <ctime>

#include "cli_args.h"
#include "common/paths.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <langinfo.h>
#include <unistd.h>
#endif

namespace kiv::cli {

#ifdef _WIN32

void useUtf8Console() {
    SetConsoleOutputCP(CP_UTF8);
}

// The engine decodes such names by the system's code pages, whatever the C runtime's locale says.
void useUserLocale() {}

std::filesystem::path programFolder() {
    wchar_t buffer[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    return std::filesystem::path(std::wstring(buffer, n)).parent_path();
}

std::filesystem::path pathFromWide(const std::wstring& text) {
    return std::filesystem::path(text);
}

std::string localTimeText(std::int64_t seconds) {
    const auto t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_s(&local, &t) != 0) {
        return "-";
    }
    char buffer[32];
    return std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local) ? buffer : "-";
}

#else

void useUtf8Console() {}

// Only the character set: numbers and times keep the program's own format. The plain "C" locale,
// which a missing or unset environment gives, knows only ASCII, so it counts as no usable one.
void useUserLocale() {
    if (std::setlocale(LC_CTYPE, "") == nullptr || std::strcmp(nl_langinfo(CODESET), "ANSI_X3.4-1968") == 0) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
}

std::filesystem::path programFolder() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

std::filesystem::path pathFromWide(const std::wstring& text) {
    return pathFromUtf8(toUtf8(text));
}

std::string localTimeText(std::int64_t seconds) {
    const auto t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) {
        return "-";
    }
    char buffer[32];
    return std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local) ? buffer : "-";
}

#endif

}  // namespace kiv::cli
