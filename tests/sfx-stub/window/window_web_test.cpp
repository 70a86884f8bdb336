// A web installer's window against a server of the test's own on 127.0.0.1: the status line goes
// through downloading, checking and installing, and the window cannot be closed meanwhile.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <random>

#include "installer_fixture.h"
#include "sfx/sha256_file.h"
#include "tests/sfx-stub/http_test_server.h"

#include <commctrl.h>

namespace kiv::test {
namespace {

namespace fs = std::filesystem;
using Installer = RunningInstaller;

const std::wstring kDownloading = L"다운로드 중...";
const std::wstring kVerifying = L"무결성 검증 중...";
const std::wstring kInstalling = L"설치 중...";

Bytes noise(std::size_t size) {
    std::mt19937 random(20);
    Bytes bytes(size);
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(random());
    }
    return bytes;
}

TEST_F(InstallerWindowTest, WebInstallerShowsItsPhasesAndCannotBeClosedMeanwhile) {
    // Large enough that checking its digest lasts long enough to be seen in the status line.
    const fs::path archive = makeArchive({{"data.bin", noise(24u << 20)}, {"readme.txt", Bytes{'h', 'i'}}});
    const Bytes served = readFile(archive);
    std::uint64_t read = 0;
    const std::string digest = sha256File(archive, read);

    // The first answer waits until the test has looked at the window during the download.
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<int> asked{0};
    HttpTestServer server([&](const HttpRequest& request) {
        ++asked;
        released.wait();
        return serveWithRanges(served, request);
    });
    SfxBuildOptions options;
    options.name = "Game";
    options.dir = (dir / "installed").string();
    options.url = server.url("/game.kiv");
    options.sha256 = digest;
    options.size = served.size();
    Installer installer(build(options), environment());
    HWND status = installer.controlAt(L"Static", 20, 366);
    HWND progress = installer.controlAt(L"msctls_progress32", 20, 344);
    HWND folder = installer.controlAt(L"Edit", 95, 263);
    HWND install = installer.control(stub::IDC_SFX_INSTALL);

    Installer::click(install);
    const bool downloading = waitUntil([&] { return asked > 0 && Installer::text(status) == kDownloading; });
    if (!downloading) {
        release.set_value();
        FAIL() << "status: " << fs::path(Installer::text(status)).string();
    }
    EXPECT_EQ(SendMessageW(progress, PBM_GETPOS, 0, 0), 0);
    EXPECT_FALSE(Installer::enabled(install));
    EXPECT_FALSE(Installer::enabled(folder));
    EXPECT_FALSE(Installer::enabled(installer.control(stub::IDC_SFX_BROWSE)));
    // The close box does nothing while the installation runs.
    installer.requestClose();
    EXPECT_TRUE(installer.windowExists());
    EXPECT_FALSE(installer.waitForExit(std::chrono::milliseconds(0)));

    release.set_value();
    std::vector<std::wstring> seen{kDownloading};
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (installer.windowExists() && seen.back() != kStatusDone &&
           seen.back().rfind(L"설치 실패", 0) != 0 && std::chrono::steady_clock::now() < end) {
        const std::wstring now = Installer::text(status);
        if (now != seen.back()) {
            seen.push_back(now);
        }
    }
    std::string shown;
    for (const std::wstring& text : seen) {
        shown += fs::path(text).string() + " | ";
    }
    EXPECT_EQ(seen, (std::vector<std::wstring>{kDownloading, kVerifying, kInstalling, kStatusDone})) << shown;
    EXPECT_EQ(readFile(dir / "installed" / "readme.txt"), (Bytes{'h', 'i'}));
    EXPECT_EQ(server.requests().size(), 1u);

    installer.requestClose();
    EXPECT_TRUE(installer.waitForExit());
}

// A download that fails its check: the failure shows, the progress bar the check had filled starts
// again from nothing, the install folder made for the attempt is gone and the window is ready for
// another try.
TEST_F(InstallerWindowTest, FailedWebInstallResetsTheProgressAndIsReadyAgain) {
    const fs::path archive = makeArchive({{"readme.txt", Bytes{'h', 'i'}}});
    const Bytes served = readFile(archive);
    HttpTestServer server([&](const HttpRequest& request) { return serveWithRanges(served, request); });
    SfxBuildOptions options;
    options.name = "Game";
    options.dir = (dir / "installed").string();
    options.url = server.url("/game.kiv");
    options.sha256 = std::string(64, '0');
    options.size = served.size();
    Installer installer(build(options), environment());
    HWND status = installer.controlAt(L"Static", 20, 366);
    HWND progress = installer.controlAt(L"msctls_progress32", 20, 344);

    Installer::click(installer.control(stub::IDC_SFX_INSTALL));
    ASSERT_TRUE(waitUntil([&] { return Installer::text(status).starts_with(L"설치 실패: "); }))
        << fs::path(Installer::text(status)).string();
    EXPECT_EQ(SendMessageW(progress, PBM_GETPOS, 0, 0), 0);
    EXPECT_TRUE(Installer::enabled(installer.control(stub::IDC_SFX_INSTALL)));
    EXPECT_TRUE(Installer::enabled(installer.controlAt(L"Edit", 95, 263)));
    EXPECT_TRUE(Installer::enabled(installer.control(stub::IDC_SFX_BROWSE)));
    EXPECT_EQ(Installer::text(installer.control(stub::IDC_SFX_INSTALL)), L"설치(&I)");
    EXPECT_FALSE(fs::exists(dir / "installed"));
}

}  // namespace
}  // namespace kiv::test
