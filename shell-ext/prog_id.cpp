/*
 * Takes the extension from a path, reads that key's default string into a fixed buffer and
 * compares only its beginning.
 */
#include "prog_id.h"

#include <windows.h>

#include <string>

#include "common/shell_contract.h"
#include "contract_text.h"

namespace kivshell {

namespace {

// ProgIDs are short; a longer value cannot be ours.
constexpr DWORD kProgIdBufferBytes = 256;

}  // namespace

bool hasKivProgId(std::wstring_view path) {
    const std::size_t dot = path.rfind(L'.');
    if (dot == std::wstring_view::npos) {
        return false;
    }
    const std::wstring extension(path.substr(dot));
    wchar_t value[kProgIdBufferBytes / sizeof(wchar_t)] = {};
    DWORD bytes = kProgIdBufferBytes;
    // The buffer holds 128 characters with the terminating zero; a longer string makes the call
    // fail and ends in false.
    if (RegGetValueW(HKEY_CLASSES_ROOT, extension.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &bytes) !=
        ERROR_SUCCESS) {
        return false;
    }
    return startsWithAscii(value, kiv::shell_contract::kProgIdPrefix);
}

}  // namespace kivshell
