#include <atomic>
#include <exception>
#include <memory>

#include "install_engine.h"
#include "installer_text.h"
#include "setup_command.h"

namespace kiv::stub {

std::wstring& installErrorText() {
    static std::wstring text;
    return text;
}

void installWorker(const InstallerData& data, HWND window, std::filesystem::path folder, bool createShortcut,
                   bool runSetup) {
    // The last posted per-mille value, shared by both callbacks; a new phase resets it so that the
    // first value of each phase is always posted.
    const auto lastPerMille = std::make_shared<std::atomic<int>>(-1);
    const PhaseFn phase = [window, lastPerMille](int p) {
        lastPerMille->exchange(-1);
        PostMessageW(window, WM_SFX_PHASE, static_cast<WPARAM>(p), 0);
    };
    const ProgressFn progress = [window, lastPerMille](std::uint64_t done, std::uint64_t total) {
        const int value = total != 0 ? static_cast<int>(done * 1000 / total) : 0;
        if (lastPerMille->exchange(value) != value) {
            PostMessageW(window, WM_SFX_PROGRESS, static_cast<WPARAM>(value), 0);
        }
    };
    try {
        installArchive(data, folder, createShortcut, phase, progress);
        if (runSetup) {
            runSetupCommand(folder, data.config.setup);
        }
        PostMessageW(window, WM_SFX_DONE, 1, 0);
    } catch (const std::exception& error) {
        installErrorText() = toWide(error.what());
        PostMessageW(window, WM_SFX_DONE, 0, 0);
    }
}

}  // namespace kiv::stub
