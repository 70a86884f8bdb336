#include "silent_install.h"

#include <windows.h>

#include <exception>

#include "command_line.h"
#include "common/unique_handle.h"
#include "install_engine.h"
#include "installer_text.h"

namespace kiv::stub {

void writeSilentErrorLog(std::string_view text) {
    const std::wstring path = expandEnvironment(L"%TEMP%\\kiv-sfx-error.log");
    const KernelHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return;
    }
    while (!text.empty()) {
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 30));
        if (!WriteFile(file.get(), text.data(), chunk, &written, nullptr) || written == 0) {
            return;
        }
        text.remove_prefix(written);
    }
}

int runSilentInstall(const InstallerData& data, std::wstring_view commandLine) {
    std::wstring folder = silentFolderText(commandLine);
    if (folder.empty()) {
        folder = expandEnvironment(data.config.dir);
    }
    try {
        installArchive(data, std::filesystem::path(folder), false, {}, {});
        return 0;
    } catch (const std::exception& error) {
        writeSilentErrorLog(error.what());
        return 1;
    }
}

}  // namespace kiv::stub
