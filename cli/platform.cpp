#include "platform.h"

#include <algorithm>
#include <clocale>
#include <cstring>
#include <ctime>

#include "cli_args.h"
#include "common/paths.h"

#ifdef _WIN32
#include <io.h>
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

void writeText(std::FILE* stream, std::string_view utf8) {
    const auto console = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (console == INVALID_HANDLE_VALUE || GetConsoleMode(console, &mode) == 0) {
        std::fwrite(utf8.data(), 1, utf8.size(), stream);
        return;
    }
    std::fflush(stream);  // whatever went into the stream before comes out before this
    const int bytes = static_cast<int>(utf8.size());
    std::wstring wide(
        static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), bytes, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), bytes, wide.data(), static_cast<int>(wide.size()));
    constexpr std::size_t kChunk = 8192;
    for (std::size_t at = 0; at < wide.size();) {
        std::size_t count = std::min(wide.size() - at, kChunk);
        if (count < wide.size() - at && IS_HIGH_SURROGATE(wide[at + count - 1])) {
            --count;  // a pair goes out whole
        }
        DWORD written = 0;
        if (WriteConsoleW(console, wide.data() + at, static_cast<DWORD>(count), &written, nullptr) == 0 ||
            written == 0) {
            return;
        }
        at += written;
    }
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

void writeText(std::FILE* stream, std::string_view utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

// Only the character set: numbers and times keep the program's own format. The plain "C" locale,
// which a missing or unset environment gives, knows only ASCII, so it counts as no usable one.
void useUserLocale() {
    if (std::setlocale(LC_CTYPE, "") == nullptr || std::strcmp(nl_langinfo(CODESET), "ANSI_X3.4-1968") == 0) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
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
