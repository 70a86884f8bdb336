#include "installer_file_error.h"

#include <windows.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "common/errors.h"
#include "installer_text.h"
#include "system_error_text.h"

namespace kiv::stub {

[[noreturn]] void rethrowInInstallerWords() {
    try {
        throw;
    } catch (const std::filesystem::filesystem_error& error) {
        const std::error_code code = error.code();
        // Codes of the system category are Windows error codes; others are the C library's numbers.
        const std::wstring reason = code.category() == std::system_category()
                                        ? systemErrorText(static_cast<DWORD>(code.value()))
                                        : toWide(code.message());
        throw KivError("cannot write \"" + toUtf8(error.path1().native()) + "\" (" + toUtf8(reason) + ")");
    }
}

}  // namespace kiv::stub
