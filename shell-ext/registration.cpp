/*
 * Adds and removes the per-user registry entries through which the shell finds the library's COM
 * class. The key paths are joined at compile time from one CLSID text, so both directions work on
 * the same keys. Registration runs inside comBoundary, sends its values through one helper that
 * opens the key for each of them, and ends, as removal does, by telling the shell that
 * associations changed.
 */
#include "registration.h"

#include <shlobj.h>

#include <array>
#include <string>
#include <string_view>

#include "com_boundary.h"
#include "common/shell_contract.h"
#include "contract_text.h"
#include "module_path.h"
#include "module_state.h"
#include "registry_key.h"

namespace kivshell {

namespace {

using kiv::shell_contract::kContextMenuHandler;

constexpr wchar_t kDescription[] = L"Kivrel Shell Extension";
constexpr auto kClassKey = join(L"Software\\Classes\\CLSID\\", kKivContextMenuClsidText);
constexpr auto kServerKey =
    join(L"Software\\Classes\\CLSID\\", kKivContextMenuClsidText, L"\\InprocServer32");
constexpr auto kFileHandlerKey =
    join(L"Software\\Classes\\*\\shellex\\ContextMenuHandlers\\", kContextMenuHandler);
constexpr auto kFolderHandlerKey =
    join(L"Software\\Classes\\Directory\\shellex\\ContextMenuHandlers\\", kContextMenuHandler);
constexpr wchar_t kApprovedKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved";

// Sets a string value (with its terminating zero) in HKEY_CURRENT_USER\key, creating the key.
bool writeString(const wchar_t* key, const wchar_t* name, std::wstring_view data) noexcept {
    RegistryKey opened;
    if (!opened.create(HKEY_CURRENT_USER, key)) {
        return false;
    }
    // The size counts bytes and includes the terminating zero: L"Apartment" gives (9 + 1) * 2 =
    // 20. That zero is read from just behind the view, so data must come from a zero-terminated
    // string.
    const auto bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(opened.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.data()), bytes) ==
           ERROR_SUCCESS;
}

void notifyShell() noexcept {
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

}  // namespace

HRESULT registerServer() noexcept {
    return comBoundary([] {
        // Read at full length: a cut path would register a library that does not exist.
        const std::wstring path = modulePath();
        if (path.empty()) {
            return E_FAIL;
        }
        if (!writeString(kClassKey.data(), nullptr, kDescription)) {
            return E_FAIL;
        }
        // COM needs this path to load the library, so a failure still ends the registration; the
        // class key written before it stays.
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
    // Only the value goes, because other extensions share the approval key. Results are ignored,
    // so an entry that is already missing does not stop the rest.
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kApprovedKey, kKivContextMenuClsidText);
    // Takes the InprocServer32 subkey along.
    RegDeleteTreeW(HKEY_CURRENT_USER, kClassKey.data());
    RegDeleteTreeW(HKEY_CURRENT_USER, kFileHandlerKey.data());
    RegDeleteTreeW(HKEY_CURRENT_USER, kFolderHandlerKey.data());
    notifyShell();
    return S_OK;
}

}  // namespace kivshell
