// An open registry key, closed when its owner goes.
#pragma once

#include <windows.h>

#include <utility>

namespace kivshell {

class RegistryKey {
  public:
    RegistryKey() = default;
    ~RegistryKey() { reset(); }
    RegistryKey(RegistryKey&& other) noexcept : key_(std::exchange(other.key_, nullptr)) {}
    RegistryKey& operator=(RegistryKey&& other) noexcept {
        if (this != &other) {
            reset();
            key_ = std::exchange(other.key_, nullptr);
        }
        return *this;
    }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // Opens parent\subKey for reading; false when it does not exist or cannot be opened.
    bool open(HKEY parent, const wchar_t* subKey, REGSAM access = KEY_READ) noexcept {
        reset();
        return RegOpenKeyExW(parent, subKey, 0, access, &key_) == ERROR_SUCCESS;
    }
    // Creates (or opens) parent\subKey for writing.
    bool create(HKEY parent, const wchar_t* subKey) noexcept {
        reset();
        return RegCreateKeyExW(parent, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key_,
                               nullptr) == ERROR_SUCCESS;
    }
    void reset() noexcept {
        if (key_ != nullptr) {
            RegCloseKey(std::exchange(key_, nullptr));
        }
    }
    HKEY get() const noexcept { return key_; }

  private:
    HKEY key_ = nullptr;
};

}  // namespace kivshell
