#include "engine/platform.h"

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

SharedLibrary::SharedLibrary(const fs::path& path) {
    HMODULE module = LoadLibraryW(path.c_str());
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

fs::path programFolder() {
    wchar_t buffer[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return {};
    }
    return fs::path(std::wstring(buffer, length)).parent_path();
}

std::vector<std::string> engineNamesBesideProgram() {
    return {"7z.dll", "7zip.dll"};
}

std::string engineFallback() {
    return "7zip.dll";
}

std::string stringAllocatorLibrary() {
    return "oleaut32.dll";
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

fs::path programFolder() {
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : executable.parent_path();
}

std::vector<std::string> engineNamesBesideProgram() {
    return {"7z.so"};
}

std::string engineFallback() {
    return "/usr/lib/p7zip/7z.so";
}

std::string stringAllocatorLibrary() {
    return {};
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
