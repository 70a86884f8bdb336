#include "common/program_file.h"

#ifdef _WIN32
#include <string>
#else
#include <system_error>
#endif

namespace kiv {

#ifdef _WIN32

std::filesystem::path moduleFile(HMODULE module) {
    // A program started from a deep folder has a path of more than MAX_PATH characters: the buffer
    // grows until the whole path fits (a cut path is reported by filling the buffer completely).
    constexpr std::size_t kLongestPath = 32768;
    for (std::wstring buffer(MAX_PATH, L'\0'); buffer.size() <= 2 * kLongestPath;
         buffer.assign(buffer.size() * 2, L'\0')) {
        const DWORD n = GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) {
            return {};
        }
        if (n < buffer.size()) {
            buffer.resize(n);
            return std::filesystem::path(buffer);
        }
    }
    return {};
}

std::filesystem::path programFile() {
    return moduleFile(nullptr);
}

#else

std::filesystem::path programFile() {
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self;
}

#endif

std::filesystem::path programFolder() {
    return programFile().parent_path();
}

}  // namespace kiv
