// The installer window's controls and states, read and operated from outside: texts, ids, places,
// styles, the licence gate, the fixed folder, failures with a retry, the run program on close and
// the setup checkbox.
#include <gtest/gtest.h>

#include "installer_fixture.h"

#include <commctrl.h>

namespace kiv::test {
namespace {

namespace fs = std::filesystem;
using Installer = RunningInstaller;

constexpr int kInstall = 1;
constexpr int kBrowse = 2;
constexpr int kShortcut = 3;
constexpr int kRun = 4;
constexpr int kAcceptLicense = 5;
constexpr int kSetup = 6;

const std::wstring kReady = L"설치 버튼을 누르면 시작합니다.";
const std::wstring kDone = L"설치가 완료되었습니다.";

class WindowControls : public InstallerWindowTest {
  protected:
    SfxBuildOptions appOptions() {
        SfxBuildOptions options;
        options.archive = makeArchive({{"app.exe", markerProgram()}, {"readme.txt", Bytes{'h', 'i'}}});
        options.name = "Demo";
        options.dir = (dir / "installed").string();
        return options;
    }

    static HWND folderBox(const Installer& installer, int header) {
        return installer.controlAt(L"Edit", 95, header + 13);
    }
    static HWND statusLine(const Installer& installer, int height) {
        return installer.controlAt(L"Static", 20, height - 34);
    }
    static bool installed(const Installer& installer) {
        return waitUntil([&] { return Installer::text(installer.control(kInstall)) == L"닫기(&C)"; });
    }
};

struct Expected {
    int id;
    const wchar_t* windowClass;
    std::wstring text;
    ControlPlace place;
    bool visible;
    bool ticked;
};

void expectControl(const Installer& installer, const Expected& e) {
    SCOPED_TRACE(testing::Message() << "control " << e.id << " at " << e.place.x << "," << e.place.y);
    HWND control =
        e.id != 0 ? installer.control(e.id) : installer.controlAt(e.windowClass, e.place.x, e.place.y);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(_wcsicmp(Installer::className(control).c_str(), e.windowClass), 0);
    EXPECT_EQ(Installer::text(control), e.text);
    EXPECT_EQ(installer.place(control), e.place);
    EXPECT_EQ(Installer::visible(control), e.visible);
    if (e.ticked || (Installer::style(control) & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
        EXPECT_EQ(Installer::ticked(control), e.ticked);
    }
}

TEST_F(WindowControls, EveryControlWithoutLicence) {
    SfxBuildOptions options = appOptions();
    options.dir = "%TEMP%\\Demo";
    options.version = "1.2";
    options.shortcut = "app.exe";
    options.setup = "app.exe /quiet";
    options.setupLabel = "Configure";
    options.run = "app.exe";
    Installer installer(build(options), environment());

    EXPECT_EQ(Installer::text(installer.window()), L"Demo 설치");
    EXPECT_EQ(installer.client(), (ControlPlace{0, 0, 680, 400}));
    const LONG frame = Installer::style(installer.window());
    EXPECT_TRUE(frame & WS_CAPTION);
    EXPECT_TRUE(frame & WS_SYSMENU);
    EXPECT_TRUE(frame & WS_MINIMIZEBOX);
    EXPECT_FALSE(frame & (WS_THICKFRAME | WS_MAXIMIZEBOX));

    const std::wstring folder = tempFolder().wstring() + L"\\Demo";
    const Expected controls[] = {
        {0, L"Static", L"설치 위치:", {20, 266, 70, 20}, true, false},
        {0, L"Edit", folder, {95, 263, 460, 24}, true, false},
        {kBrowse, L"Button", L"찾아보기...", {565, 262, 95, 26}, true, false},
        {kShortcut, L"Button", L"바탕화면에 바로가기 만들기", {22, 296, 300, 20}, true, true},
        {kSetup, L"Button", L"Configure", {330, 296, 320, 20}, true, true},
        {kRun, L"Button", L"지금 Demo 실행", {22, 296, 230, 20}, false, true},
        {0, L"msctls_progress32", L"", {20, 344, 640, 14}, true, false},
        {0, L"Static", kReady, {20, 366, 500, 20}, true, false},
        {kInstall, L"Button", L"설치(&I)", {550, 358, 110, 32}, true, false},
    };
    for (const Expected& e : controls) {
        expectControl(installer, e);
    }
    EXPECT_EQ(installer.control(kAcceptLicense), nullptr);
    EXPECT_TRUE(Installer::enabled(installer.control(kInstall)));
    EXPECT_TRUE(Installer::enabled(installer.control(kBrowse)));
    EXPECT_EQ(Installer::style(installer.control(kInstall)) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_FALSE(Installer::style(folderBox(installer, 250)) & ES_READONLY);
    HWND progress = installer.controlAt(L"msctls_progress32", 20, 344);
    EXPECT_EQ(SendMessageW(progress, PBM_GETRANGE, TRUE, 0), 0);
    EXPECT_EQ(SendMessageW(progress, PBM_GETRANGE, FALSE, 0), 1000);
    EXPECT_EQ(installer.children().size(), 9u);
}

}  // namespace
}  // namespace kiv::test
