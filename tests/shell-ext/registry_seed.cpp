/*
 * Reads registry values back for the tests and seeds keys that are undone again. ScopedKey's
 * constructor records either the topmost missing key of its path or the old default value before
 * it writes, and its destructor uses that record to choose between deleting a tree, restoring the
 * value and removing it.
 */
#include "registry_seed.h"

#include <stdexcept>

namespace kivshell::test {

namespace {

// Reports failure by its result instead of throwing, so the destructor can use it too; the
// constructor turns false into an exception.
bool setDefault(HKEY root, const std::wstring& subKey, DWORD type, const std::wstring& value) noexcept {
    HKEY key = nullptr;
    if (RegCreateKeyExW(root, subKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        return false;
    }
    const LONG status = RegSetValueExW(key, nullptr, 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

}  // namespace

bool keyExists(HKEY root, const std::wstring& subKey) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

std::optional<RegistryString> readValue(HKEY root, const std::wstring& subKey, const wchar_t* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    RegistryString value;
    // Without a buffer the call yields only type and size, and fails when the value does not
    // exist.
    if (RegQueryValueExW(key, name, nullptr, &value.type, nullptr, &value.bytes) != ERROR_SUCCESS) {
        RegCloseKey(key);
        return std::nullopt;
    }
    // One extra element covers an odd byte count: 21 bytes give 10 + 1 elements, or 22 bytes.
    std::wstring buffer(value.bytes / sizeof(wchar_t) + 1, L'\0');
    DWORD bytes = value.bytes;
    RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()), &bytes);
    RegCloseKey(key);
    buffer.resize(bytes / sizeof(wchar_t));
    // The text loses its terminators, while value.bytes keeps the stored size for callers that
    // check it.
    while (!buffer.empty() && buffer.back() == L'\0') {
        buffer.pop_back();
    }
    value.text = std::move(buffer);
    return value;
}

void deleteTree(HKEY root, const std::wstring& subKey) {
    RegDeleteTreeW(root, subKey.c_str());
}

ScopedKey::ScopedKey(HKEY root, std::wstring subKey, std::optional<std::wstring> defaultValue)
    : root_(root), subKey_(std::move(subKey)) {
    // Find the highest part of the path that does not exist yet: that is what we remove later.
    for (std::size_t end = subKey_.find(L'\\');; end = subKey_.find(L'\\', end + 1)) {
        // For A\B\C this tries A, then A\B, then the whole path, where end is npos.
        const std::wstring part = subKey_.substr(0, end);
        if (!keyExists(root_, part)) {
            createdTop_ = part;
            break;
        }
        if (end == std::wstring::npos) {
            break;
        }
    }
    if (createdTop_.empty()) {
        const auto old = readValue(root_, subKey_, nullptr);
        if (old) {
            hadDefault_ = true;
            oldType_ = old->type;
            oldDefault_ = old->text;
        }
    }
    if (defaultValue) {
        if (!setDefault(root_, subKey_, REG_SZ, *defaultValue)) {
            throw std::runtime_error("cannot seed a registry value");
        }
    } else if (!createdTop_.empty()) {
        // No value was asked for, so the missing key is created empty.
        HKEY key = nullptr;
        if (RegCreateKeyExW(root_, subKey_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
            ERROR_SUCCESS) {
            throw std::runtime_error("cannot seed a registry key");
        }
        RegCloseKey(key);
    }
}

ScopedKey::~ScopedKey() {
    if (!createdTop_.empty()) {
        deleteTree(root_, createdTop_);
        return;
    }
    if (hadDefault_) {
        // The old type goes back as well, so an expandable string remains one.
        setDefault(root_, subKey_, oldType_, oldDefault_);
    } else {
        RegDeleteKeyValueW(root_, subKey_.c_str(), nullptr);
    }
}

}  // namespace kivshell::test
