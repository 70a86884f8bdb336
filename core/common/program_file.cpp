#include "own_path.h"

#ifdef _WIN32
#include <windows.h>

#include <string>
#else
#include <system_error>
#endif

namespace kiv::stub {

#ifdef _WIN32

std::filesystem::path modulePath(HMODULE module) {
    // An installer started from a deep folder has a path of more than MAX_PATH characters: the buffer
    // grows until the whole path fits (a cut path is reported by filling the buffer completely).
    std::wstring buffer(MAX_PATH, L'\0');
    while (buffer.size() <= 32768 * 2) {
        const DWORD n = GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) {
            return {};
        }
        if (n < buffer.size()) {
            buffer.resize(n);
            return std::filesystem::path(buffer);
        }
        buffer.assign(buffer.size() * 2, L'\0');
    }
    return {};
}

std::filesystem::path ownExecutablePath() {
    return modulePath(nullptr);
}

#else

std::filesystem::path ownExecutablePath() {
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self;
}

#endif

}  // namespace kiv::stub
