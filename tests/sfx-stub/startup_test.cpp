// Installers started without "/S": the stub without payload shows its start-up message and ends
// with 1; a lower-case "/s" is no silent switch and brings up the window instead of installing.
#include <gtest/gtest.h>

#include "tests/core/sfx/payload_image.h"
#include "tests/sfx-stub/install_fixture.h"

namespace kiv::test {
namespace {

using Startup = InstallerTest;

std::wstring windowText(HWND window) {
    std::wstring text(1024, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The text of a message box (its static control, as the system's message boxes number it).
std::wstring messageBoxText(HWND box) {
    std::wstring text(1024, L'\0');
    text.resize(GetDlgItemTextW(box, 0xFFFF, text.data(), static_cast<int>(text.size())));
    return text;
}

TEST_F(Startup, WithoutPayloadTheStartupMessageShowsAndTheExitCodeIsOne) {
    PayloadImage noAddress;
    noAddress.stub = readFile(stubProgram());
    noAddress.metadata = "name=x\nchoosedir=1\n";
    writeFile(dir / "no-address.exe", noAddress.bytes());
    for (const auto& program : {stubProgram(), dir / "no-address.exe"}) {
        SCOPED_TRACE(program.string());
        StartedInstaller installer(program, L"");
        const HWND box = installer.waitForWindow();
        ASSERT_NE(box, nullptr) << "it ended without a window, exit code " << installer.wait();
        EXPECT_EQ(windowText(box), L"키브렌 설치");
        EXPECT_EQ(messageBoxText(box),
                  L"설치 데이터가 없거나 손상되었습니다.\n(이 파일은 키브렌 SFX 빌더로 만들어야 합니다)");
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(installer.wait(), 1u);
    }
    EXPECT_FALSE(std::filesystem::exists(errorLogPath()));
}

TEST_F(Startup, LowerCaseSwitchOpensTheWindowAndInstallsNothing) {
    const auto installer = buildInstaller(singleFileOptions());
    StartedInstaller started(installer, L"/s /D=" + (dir / "target").wstring());
    EXPECT_NE(started.waitForWindow(), nullptr) << "it ended without a window, exit code " << started.wait();
    EXPECT_FALSE(std::filesystem::exists(dir / "target" / "payload"));
    EXPECT_FALSE(std::filesystem::exists(errorLogPath()));
}

// The bytes of one resource of a program file, read without running it; empty when it has none.
std::string resourceBytes(const std::filesystem::path& program, LPCWSTR type, int id) {
    const HMODULE module = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) {
        return {};
    }
    std::string bytes;
    if (const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), type)) {
        if (const HGLOBAL loaded = LoadResource(module, found)) {
            bytes.assign(static_cast<const char*>(LockResource(loaded)), SizeofResource(module, found));
        }
    }
    FreeLibrary(module);
    return bytes;
}

TEST_F(Startup, BuiltInstallersCarryTheIconAndTheManifest) {
    for (const auto& program : {stubProgram(), buildInstaller(singleFileOptions())}) {
        SCOPED_TRACE(program.string());
        EXPECT_FALSE(resourceBytes(program, RT_GROUP_ICON, 1).empty());
        const std::string manifest = resourceBytes(program, RT_MANIFEST, 1);
        EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos) << manifest;
        EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
                  std::string::npos)
            << manifest;
    }
}

}  // namespace
}  // namespace kiv::test
