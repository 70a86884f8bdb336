// An open registry key, closed when its owner goes.
#pragma once

#include <windows.h>

#include "common/unique_handle.h"

namespace kivshell {

class RegistryKey {
  public:
    // Opens parent\subKey for reading; false when it does not exist or cannot be opened.
    bool open(HKEY parent, const wchar_t* subKey, REGSAM access = KEY_READ) noexcept {
        return RegOpenKeyExW(parent, subKey, 0, access, key_.receive()) == ERROR_SUCCESS;
    }
    // Creates (or opens) parent\subKey for writing.
    bool create(HKEY parent, const wchar_t* subKey) noexcept {
        return RegCreateKeyExW(parent, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                               key_.receive(), nullptr) == ERROR_SUCCESS;
    }
    HKEY get() const noexcept { return key_.get(); }

  private:
    kiv::RegistryKeyHandle key_;
};

}  // namespace kivshell
