// Registry entries that a test puts in place and takes away again, leaving the hive as it found it.
// Under Wine HKEY_CLASSES_ROOT shows only the machine's classes, so tests of what the extension
// reads there write there themselves.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace kivshell::test {

// A key (and its default value, when given) under root; on destruction the key and every missing
// parent it created are removed, or an existing key gets its old default value back.
class ScopedKey {
  public:
    ScopedKey(HKEY root, std::wstring subKey, std::optional<std::wstring> defaultValue = std::nullopt);
    ~ScopedKey();
    ScopedKey(const ScopedKey&) = delete;
    ScopedKey& operator=(const ScopedKey&) = delete;

  private:
    HKEY root_;
    std::wstring subKey_;
    std::wstring createdTop_;  // the highest key this object created; empty when it existed
    bool hadDefault_ = false;
    DWORD oldType_ = 0;
    std::wstring oldDefault_;
};

// Reading back.
bool keyExists(HKEY root, const std::wstring& subKey);
struct RegistryString {
    DWORD type = 0;
    DWORD bytes = 0;
    std::wstring text;
};
std::optional<RegistryString> readValue(HKEY root, const std::wstring& subKey, const wchar_t* name);

// Removes a key and everything below it; no error when it is missing.
void deleteTree(HKEY root, const std::wstring& subKey);

}  // namespace kivshell::test
