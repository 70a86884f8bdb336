/*
 * Registers the library with COM and Explorer for the current user, and takes that registration
 * back. registerServer gets the library's path before it touches the registry, then writes the
 * class and server keys, which must succeed, and last the entries whose failure it ignores.
 * unregisterServer removes the same places, so a key added to one function belongs in the other
 * too.
 */
#include "registration.h"

#include <shlobj.h>

#include <array>
#include <string>
#include <string_view>

#include "com_boundary.h"
#include "module_path.h"
#include "module_state.h"
#include "registry_key.h"

namespace kivshell {

namespace {

// Joins literals at compile time, so that the key names need no memory when they are used.
template <std::size_t... N>
constexpr auto join(const wchar_t (&... parts)[N]) {
    // Each N counts its literal's terminating zero; those are dropped and one is added for the
    // whole. For "ab" and "c" that is 3 + 2 - 2 + 1 = 4: three letters and the zero left by the
    // initialisation.
    std::array<wchar_t, (N + ...) - sizeof...(N) + 1> out = {};
    std::size_t at = 0;
    const auto append = [&](const wchar_t* part, std::size_t size) {
        for (std::size_t i = 0; i + 1 < size; ++i) {
            out[at++] = part[i];
        }
    };
    (append(parts, N), ...);
    return out;
}

constexpr wchar_t kDescription[] = L"Kivrel Shell Extension";
constexpr auto kClassKey = join(L"Software\\Classes\\CLSID\\", kKivContextMenuClsidText);
constexpr auto kServerKey =
    join(L"Software\\Classes\\CLSID\\", kKivContextMenuClsidText, L"\\InprocServer32");
// The star covers files of every type; folders need the separate Directory key below.
constexpr auto kFileHandlerKey = join(L"Software\\Classes\\*\\shellex\\ContextMenuHandlers\\", L"Kivrel");
constexpr auto kFolderHandlerKey =
    join(L"Software\\Classes\\Directory\\shellex\\ContextMenuHandlers\\", L"Kivrel");
constexpr wchar_t kApprovedKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved";

// Sets a string value (with its terminating zero) in HKEY_CURRENT_USER\key, creating the key.
bool writeString(const wchar_t* key, const wchar_t* name, std::wstring_view data) noexcept {
    RegistryKey opened;
    if (!opened.create(HKEY_CURRENT_USER, key)) {
        return false;
    }
    // The count reaches one character past the view, so data must come from a zero-terminated
    // string: a literal or a std::wstring, never a cut piece of one.
    const auto bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(opened.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.data()), bytes) ==
           ERROR_SUCCESS;
}

void notifyShell() noexcept {
    // This event requires SHCNF_IDLIST with both items null.
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

}  // namespace

HRESULT registerServer() noexcept {
    // modulePath may throw std::bad_alloc, which must not leave this noexcept function;
    // comBoundary turns it into a result code.
    return comBoundary([] {
        // Read at full length: a cut path would register a library that does not exist.
        const std::wstring path = modulePath();
        if (path.empty()) {
            return E_FAIL;
        }
        if (!writeString(kClassKey.data(), nullptr, kDescription)) {
            return E_FAIL;
        }
        if (!writeString(kServerKey.data(), nullptr, path)) {
            return E_FAIL;
        }
        // Best effort from here on.
        writeString(kServerKey.data(), L"ThreadingModel", L"Apartment");
        writeString(kFileHandlerKey.data(), nullptr, kKivContextMenuClsidText);
        writeString(kFolderHandlerKey.data(), nullptr, kKivContextMenuClsidText);
        writeString(kApprovedKey, kKivContextMenuClsidText, kDescription);
        notifyShell();
        return S_OK;
    });
}

HRESULT unregisterServer() noexcept {
    // Only our value goes, because other extensions keep theirs in the same key. Results are
    // ignored, so entries that are already gone do not matter.
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kApprovedKey, kKivContextMenuClsidText);
    // Takes InprocServer32 along, which lies below the class key.
    RegDeleteTreeW(HKEY_CURRENT_USER, kClassKey.data());
    RegDeleteTreeW(HKEY_CURRENT_USER, kFileHandlerKey.data());
    RegDeleteTreeW(HKEY_CURRENT_USER, kFolderHandlerKey.data());
    notifyShell();
    return S_OK;
}

}  // namespace kivshell
