// A failed installation as the window shows it: the folder and the system's reason in the status
// line, the progress bar back at its start, and no empty folder of the failed attempt left behind.
#include <gtest/gtest.h>

#include "common/little_endian.h"
#include "installer_fixture.h"
#include "tests/sfx-stub/system_reason.h"

#include <commctrl.h>

namespace kiv::test {
namespace {

namespace fs = std::filesystem;
using Installer = RunningInstaller;

const std::wstring kFailed = L"설치 실패: ";

// Overwrites the start of the embedded archive, so that it no longer opens once the install
// folder has been made.
void breakEmbeddedArchive(const fs::path& installer) {
    Bytes bytes = readFile(installer);
    ASSERT_GE(bytes.size(), 32u);
    const auto archiveLength = loadLE<std::uint64_t>(bytes.data() + bytes.size() - 12);
    ASSERT_GE(archiveLength, 4u);
    const std::size_t start = bytes.size() - 32 - static_cast<std::size_t>(archiveLength);
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(start), 4, std::uint8_t{'X'});
    writeFile(installer, bytes);
}

class WindowFailure : public InstallerWindowTest {
  protected:
    SfxBuildOptions appOptions(const std::wstring& folder) {
        SfxBuildOptions options;
        options.archive = makeArchive({{"readme.txt", Bytes{'h', 'i'}}});
        options.name = "Demo";
        options.dir = fs::path(folder).string();
        return options;
    }
    // Presses Install and waits for the failure; its status text.
    static std::wstring failedInstall(const Installer& installer) {
        HWND status = installer.controlAt(L"Static", 20, 366);
        Installer::click(installer.control(stub::IDC_SFX_INSTALL));
        EXPECT_TRUE(waitUntil([&] { return Installer::text(status).starts_with(kFailed); }))
            << fs::path(Installer::text(status)).string();
        return Installer::text(status);
    }
    static LRESULT progress(const Installer& installer) {
        return SendMessageW(installer.controlAt(L"msctls_progress32", 20, 344), PBM_GETPOS, 0, 0);
    }
};

TEST_F(WindowFailure, AFolderOnNoDriveShowsTheFolderAndTheSystemsReason) {
    const wchar_t drive = unusedDriveLetter();
    ASSERT_NE(drive, 0);
    const std::wstring folder = std::wstring(1, drive) + L":\\nodrive\\app";
    const DWORD code = createFolderFailure(fs::path(folder).parent_path().wstring());
    ASSERT_NE(code, 0u);
    Installer installer(build(appOptions(folder)), environment());

    const std::wstring status = failedInstall(installer);
    EXPECT_EQ(status,
              kFailed + L"cannot create install folder \"" + folder + L"\" (" + systemReason(code) + L")");
    EXPECT_EQ(status.find(L"filesystem error"), std::wstring::npos);
    EXPECT_EQ(progress(installer), 0);
    EXPECT_TRUE(Installer::enabled(installer.control(stub::IDC_SFX_INSTALL)));
}

TEST_F(WindowFailure, AFailedInstallTakesBackOnlyTheFoldersItMade) {
    fs::create_directories(dir / "kept");
    const fs::path folder = dir / "kept" / "new" / "app";
    const fs::path program = build(appOptions(folder.wstring()));
    breakEmbeddedArchive(program);
    Installer installer(program, environment());

    failedInstall(installer);
    EXPECT_EQ(progress(installer), 0);
    EXPECT_FALSE(fs::exists(dir / "kept" / "new"));
    EXPECT_TRUE(fs::is_directory(dir / "kept"));
}

}  // namespace
}  // namespace kiv::test
