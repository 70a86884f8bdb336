// A system library loaded at run time from the system folder only. The installer stub runs from
// download folders and the desktop program from wherever it was unpacked: a planted DLL of the same
// name beside them must never be picked up by the search order. Windows only.
#pragma once

#include <windows.h>

#include <utility>

namespace kiv {

class SystemLibrary {
  public:
    // Loads `name` from the system folder; loaded() tells whether that worked.
    explicit SystemLibrary(const wchar_t* name)
        : module_(LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {}
    ~SystemLibrary() {
        if (module_ != nullptr) {
            FreeLibrary(module_);
        }
    }
    SystemLibrary(const SystemLibrary&) = delete;
    SystemLibrary& operator=(const SystemLibrary&) = delete;
    SystemLibrary(SystemLibrary&& other) noexcept : module_(std::exchange(other.module_, nullptr)) {}

    bool loaded() const { return module_ != nullptr; }
    HMODULE handle() const { return module_; }

    // The export `name` as a function pointer of type F; null when absent or not loaded.
    template <typename F>
    F function(const char* name) const {
        if (module_ == nullptr) {
            return nullptr;
        }
        return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
    }

  private:
    HMODULE module_;
};

}  // namespace kiv
