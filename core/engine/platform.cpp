#include "engine/platform.h"

#include <string_view>
#include <system_error>
#include <utility>

#include "common/paths.h"
#include "engine/error.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace kiv::engine::platform {
namespace fs = std::filesystem;

#ifdef _WIN32

// Never by the default search order, which looks in the current folder and on PATH, where anyone
// may have put a file of that name. A path loads exactly that file, its own imports coming from its
// folder and the system's; a bare name is looked for in the program's folder and the system's.
SharedLibrary::SharedLibrary(const fs::path& path) {
    fs::path file = path.has_parent_path() ? fs::absolute(path) : path;
    file.make_preferred();  // the loader wants backslashes
    const DWORD search = file.is_absolute()
                             ? LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32
                             : LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32;
    HMODULE module = LoadLibraryExW(file.c_str(), nullptr, search);
    if (module == nullptr) {
        throw Error("cannot load " + toUtf8Generic(path) + " (Windows error " +
                    std::to_string(GetLastError()) + ")");
    }
    handle_ = reinterpret_cast<void*>(module);
}

SharedLibrary::~SharedLibrary() {
    if (handle_ != nullptr) {
        FreeLibrary(reinterpret_cast<HMODULE>(handle_));
    }
}

void* SharedLibrary::symbol(const char* name) const {
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(handle_), name));
}

std::vector<std::string> engineNamesBesideProgram() {
    return {"7z.dll", "7zip.dll"};
}

std::string engineFallback() {
    return "7zip.dll";
}

fs::path stringAllocatorLibrary() {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return L"oleaut32.dll";  // a bare name is still looked for only where the loader allows
    }
    return fs::path(std::wstring(folder, length)) / L"oleaut32.dll";
}

std::uint32_t itemAttributes(const fs::path& path, const fs::file_status& status) {
    // What an archive can give back: a reparse point or a compressed file is no longer one there.
    constexpr DWORD kKept =
        FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
    const DWORD folder = fs::is_directory(status) ? FILE_ATTRIBUTE_DIRECTORY : 0;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes == INVALID_FILE_ATTRIBUTES ? folder : (attributes & kKept) | folder;
}

std::string genericItemPath(std::string_view enginePath) {
    constexpr std::string_view kBackslashInName = "\xEF\x81\x9C";  // U+F05C in UTF-8
    std::string path;
    path.reserve(enginePath.size());
    for (std::string_view rest = enginePath; !rest.empty();) {
        if (rest.starts_with(kBackslashInName)) {
            path += '\\';
            rest.remove_prefix(kBackslashInName.size());
        } else {
            path += rest.front() == '\\' ? '/' : rest.front();
            rest.remove_prefix(1);
        }
    }
    return path;
}

#else

SharedLibrary::SharedLibrary(const fs::path& path) {
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* reason = dlerror();
        throw Error(reason != nullptr ? reason : "cannot load " + toUtf8Generic(path));
    }
}

SharedLibrary::~SharedLibrary() {
    if (handle_ != nullptr) {
        dlclose(handle_);
    }
}

void* SharedLibrary::symbol(const char* name) const {
    return dlsym(handle_, name);
}

std::vector<std::string> engineNamesBesideProgram() {
    return {"7z.so"};
}

std::string engineFallback() {
    return "/usr/lib/p7zip/7z.so";
}

fs::path stringAllocatorLibrary() {
    return {};
}

std::uint32_t itemAttributes(const fs::path&, const fs::file_status& status) {
    constexpr std::uint32_t kReadOnly = 0x01;
    constexpr std::uint32_t kDirectory = 0x10;
    constexpr std::uint32_t kUnixExtension = 0x8000;
    const bool folder = fs::is_directory(status);
    std::uint32_t permissions = static_cast<std::uint32_t>(status.permissions());
    if (status.permissions() == fs::perms::unknown) {
        permissions = folder ? 0755 : 0644;
    }
    permissions &= 07777;
    const std::uint32_t mode = (folder ? 0040000u : 0100000u) | permissions;
    return mode << 16 | kUnixExtension | (folder ? kDirectory : 0) |
           ((permissions & 0200) == 0 ? kReadOnly : 0);
}

std::string genericItemPath(std::string_view enginePath) {
    return std::string(enginePath);
}

#endif

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
    if (this != &other) {
        SharedLibrary old(std::move(*this));
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

}  // namespace kiv::engine::platform
