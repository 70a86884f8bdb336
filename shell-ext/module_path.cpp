#include "module_path.h"

#include <windows.h>

#include "module_state.h"

namespace kivshell {

namespace {

// A module path can never exceed the longest path the system handles, 32,767 units.
constexpr std::size_t kLongestPath = 32768;

}  // namespace

std::wstring modulePath() {
    // Start at the classic limit and grow: the library may be installed below a long path.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(dllInstance, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            return {};
        }
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        // The text filled the buffer: it was cut.
        if (buffer.size() >= kLongestPath) {
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::wstring moduleDirectory() {
    std::wstring path = modulePath();
    const std::size_t slash = path.rfind(L'\\');
    if (slash != std::wstring::npos) {
        path.resize(slash);
    }
    return path;
}

}  // namespace kivshell
