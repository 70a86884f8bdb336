// The installer window's controls and states, read and operated from outside: texts, ids, places,
// styles, the licence gate, the fixed folder, failures with a retry, the run program on close and
// the setup checkbox.
#include <gtest/gtest.h>

#include <thread>

#include "installer_fixture.h"

#include <commctrl.h>

namespace kiv::test {
namespace {

namespace fs = std::filesystem;
using Installer = RunningInstaller;

// The status line's text before the first installation; the control tables of both layouts compare
// against it.
const std::wstring kReady = L"설치 버튼을 누르면 시작합니다.";

// Holds the lookups for controls that the tests find by class and position. Both take a measure of
// the layout: the header is 250 pixels high without a licence and 320 with one, in a client area
// of 400 or 470 pixels.
class WindowControls : public InstallerWindowTest {
  protected:
    // A small archive with a program that leaves a record of its start, so a test can tell from a
    // file whether and how it ran. Tests change single options on the result before building.
    SfxBuildOptions appOptions() {
        SfxBuildOptions options;
        options.archive = makeArchive({{"app.exe", markerProgram()}, {"readme.txt", Bytes{'h', 'i'}}});
        options.name = "Demo";
        options.dir = (dir / "installed").string();
        return options;
    }

    // The box sits 13 pixels below the header: 250 + 13 = 263 without a licence.
    static HWND folderBox(const Installer& installer, int header) {
        return installer.controlAt(L"Edit", 95, header + 13);
    }
    // Measured from the bottom edge, so one rule serves both layouts: 400 - 34 = 366 and 470 - 34
    // = 436.
    static HWND statusLine(const Installer& installer, int height) {
        return installer.controlAt(L"Static", 20, height - 34);
    }
    // Success is read from the install button, whose caption turns into the close caption. After a
    // failure the button keeps its install caption, so this waits until waitUntil gives up; tests
    // that expect a failure watch the status line instead.
    static bool installed(const Installer& installer) {
        return waitUntil(
            [&] { return Installer::text(installer.control(stub::IDC_SFX_INSTALL)) == L"닫기(&C)"; });
    }
};

// One row of a layout table. An id of 0 means that the control is looked up by class and position
// instead.
struct Expected {
    int id;
    const wchar_t* windowClass;
    std::wstring text;
    ControlPlace place;
    bool visible;
    bool ticked;
};

// The ASSERT leaves just this helper when the control is missing, so the caller goes on to its
// next row and one run reports every wrong control.
void expectControl(const Installer& installer, const Expected& e) {
    SCOPED_TRACE(testing::Message() << "control " << e.id << " at " << e.place.x << "," << e.place.y);
    HWND control =
        e.id != 0 ? installer.control(e.id) : installer.controlAt(e.windowClass, e.place.x, e.place.y);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(_wcsicmp(Installer::className(control).c_str(), e.windowClass), 0);
    EXPECT_EQ(Installer::text(control), e.text);
    EXPECT_EQ(installer.place(control), e.place);
    EXPECT_EQ(Installer::visible(control), e.visible);
    // An auto check box is compared in both states, so a box that should be unticked is checked
    // too. Other controls, with ticked false, skip the question unless their low style bits happen
    // to match.
    if (e.ticked || (Installer::style(control) & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
        EXPECT_EQ(Installer::ticked(control), e.ticked);
    }
}

TEST_F(WindowControls, EveryControlWithoutLicence) {
    SfxBuildOptions options = appOptions();
    // The configured folder holds a reference that must be expanded before it reaches the box; the
    // expected text is built from tempFolder() instead.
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
    // Either bit alone fails this: the window can be neither resized nor maximized.
    EXPECT_FALSE(frame & (WS_THICKFRAME | WS_MAXIMIZEBOX));

    const std::wstring folder = tempFolder().wstring() + L"\\Demo";
    // The shortcut box and the run box share the place 22,296. The run box starts hidden, though
    // already ticked, and takes over that place after a successful installation.
    const Expected controls[] = {
        {0, L"Static", L"설치 위치:", {20, 266, 70, 20}, true, false},
        {0, L"Edit", folder, {95, 263, 460, 24}, true, false},
        {stub::IDC_SFX_BROWSE, L"Button", L"찾아보기...", {565, 262, 95, 26}, true, false},
        {stub::IDC_SFX_SHORTCUT, L"Button", L"바탕화면에 바로가기 만들기", {22, 296, 300, 20}, true, true},
        {stub::IDC_SFX_SETUP, L"Button", L"Configure", {330, 296, 320, 20}, true, true},
        {stub::IDC_SFX_RUN, L"Button", L"지금 Demo 실행", {22, 296, 230, 20}, false, true},
        {0, L"msctls_progress32", L"", {20, 344, 640, 14}, true, false},
        {0, L"Static", kReady, {20, 366, 500, 20}, true, false},
        {stub::IDC_SFX_INSTALL, L"Button", L"설치(&I)", {550, 358, 110, 32}, true, false},
    };
    for (const Expected& e : controls) {
        expectControl(installer, e);
    }
    EXPECT_EQ(installer.control(stub::IDC_SFX_ACCEPT_LICENSE), nullptr);
    EXPECT_TRUE(Installer::enabled(installer.control(stub::IDC_SFX_INSTALL)));
    EXPECT_TRUE(Installer::enabled(installer.control(stub::IDC_SFX_BROWSE)));
    EXPECT_EQ(Installer::style(installer.control(stub::IDC_SFX_INSTALL)) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_FALSE(Installer::style(folderBox(installer, 250)) & ES_READONLY);
    HWND progress = installer.controlAt(L"msctls_progress32", 20, 344);
    // With TRUE the message returns the lower limit of the range, with FALSE the upper one.
    EXPECT_EQ(SendMessageW(progress, PBM_GETRANGE, TRUE, 0), 0);
    EXPECT_EQ(SendMessageW(progress, PBM_GETRANGE, FALSE, 0), 1000);
    // Nine is the number of rows in the table, the hidden run box included, so an additional
    // control fails here even if every listed one is right.
    EXPECT_EQ(installer.children().size(), 9u);
}

// Replaces the last occurrence of `from` in the file with `to` (same length): renames the resource
// record while the metadata still names the old resource.
void renameLast(const fs::path& file, const std::string& from, const std::string& to) {
    Bytes bytes = readFile(file);
    const std::string text(bytes.begin(), bytes.end());
    // Text and bytes hold the same data index for index, so the position found in one is valid in
    // the other.
    const std::size_t at = text.rfind(from);
    ASSERT_NE(at, std::string::npos);
    // Overwrites in place and moves nothing. A longer replacement would run over the bytes that
    // follow, a shorter one would leave the tail of the old name.
    std::copy(to.begin(), to.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    writeFile(file, bytes);
}

// With a licence everything below the header moves down by 70 pixels, for example the status line
// from 366 to 436. The shortcut box moves by 94, from 296 to 390, because the acceptance box takes
// a row of 24 above it.
TEST_F(WindowControls, LicenceMustBeAcceptedBeforeInstalling) {
    SfxBuildOptions options = appOptions();
    // The text starts with a UTF-8 byte order mark and mixes both line endings; the box must show
    // no mark and CRLF throughout. The literal is split after the mark because the F of "First" is
    // a hex digit and would otherwise become part of the last escape.
    options.license = asset("licence.txt", std::string("\xEF\xBB\xBF"
                                                       "First line\nSecond line\r\nThird"));
    options.shortcut = "app.exe";
    Installer installer(build(options), environment());

    EXPECT_EQ(installer.client(), (ControlPlace{0, 0, 680, 470}));
    const Expected controls[] = {
        {0, L"Edit", L"First line\r\nSecond line\r\nThird", {30, 26, 620, 228}, true, false},
        {0, L"Static", L"설치 위치:", {20, 336, 70, 20}, true, false},
        {stub::IDC_SFX_BROWSE, L"Button", L"찾아보기...", {565, 332, 95, 26}, true, false},
        {stub::IDC_SFX_ACCEPT_LICENSE,
         L"Button",
         L"사용권 계약에 동의합니다(&A)",
         {22, 366, 300, 20},
         true,
         false},
        {stub::IDC_SFX_SHORTCUT, L"Button", L"바탕화면에 바로가기 만들기", {22, 390, 300, 20}, true, true},
        {0, L"msctls_progress32", L"", {20, 414, 640, 14}, true, false},
        {0, L"Static", kReady, {20, 436, 500, 20}, true, false},
        {stub::IDC_SFX_INSTALL, L"Button", L"설치(&I)", {550, 428, 110, 32}, true, false},
    };
    for (const Expected& e : controls) {
        expectControl(installer, e);
    }
    // The edit control turns its border style into a frame of its own, so the style no longer shows it.
    const LONG licenceStyle = Installer::style(installer.controlAt(L"Edit", 30, 26));
    // Comparing with the whole mask demands all three styles; a plain truth test would pass with
    // one of them.
    EXPECT_EQ(licenceStyle & (ES_READONLY | ES_MULTILINE | WS_VSCROLL),
              ES_READONLY | ES_MULTILINE | WS_VSCROLL);

    HWND accept = installer.control(stub::IDC_SFX_ACCEPT_LICENSE);
    HWND install = installer.control(stub::IDC_SFX_INSTALL);
    EXPECT_FALSE(Installer::enabled(install));
    // Ticked, unticked and ticked again: the install button must follow the box in both
    // directions, not just unlock once.
    Installer::click(accept);
    EXPECT_TRUE(Installer::ticked(accept));
    EXPECT_TRUE(Installer::enabled(install));
    Installer::click(accept);
    EXPECT_FALSE(Installer::enabled(install));
    Installer::click(accept);
    ASSERT_TRUE(Installer::enabled(install));

    Installer::click(installer.control(stub::IDC_SFX_SHORTCUT));  // no link on the test desktop
    Installer::click(install);
    ASSERT_TRUE(installed(installer)) << Installer::text(statusLine(installer, 470));
    EXPECT_EQ(readFile(dir / "installed" / "readme.txt"), (Bytes{'h', 'i'}));
    EXPECT_FALSE(Installer::enabled(accept));
}

// A licence that is named but cannot be found must not open the gate: the layout stays the tall
// one, with an empty text box, and installing still needs the tick.
TEST_F(WindowControls, MissingLicenceStillAsksForAcceptance) {
    SfxBuildOptions options = appOptions();
    options.license = asset("terms.txt", std::string("the terms"));
    const fs::path program = build(options);
    // Has to happen between building and starting, since the installer reads its own file. Both
    // names are nine characters long, as renameLast needs.
    renameLast(program, "terms.txt", "tErms.txt");
    Installer installer(program, environment());

    EXPECT_EQ(installer.client(), (ControlPlace{0, 0, 680, 470}));
    expectControl(installer, {0, L"Edit", L"", {30, 26, 620, 228}, true, false});
    expectControl(installer, {stub::IDC_SFX_ACCEPT_LICENSE,
                              L"Button",
                              L"사용권 계약에 동의합니다(&A)",
                              {22, 366, 300, 20},
                              true,
                              false});
    EXPECT_FALSE(Installer::enabled(installer.control(stub::IDC_SFX_INSTALL)));
    Installer::click(installer.control(stub::IDC_SFX_ACCEPT_LICENSE));
    EXPECT_TRUE(Installer::enabled(installer.control(stub::IDC_SFX_INSTALL)));
}

TEST_F(WindowControls, BrowseAsksForAFolderOwnedByTheWindow) {
    Installer installer(build(appOptions()), environment());
    HWND folder = folderBox(installer, 250);
    const std::wstring before = Installer::text(folder);

    // The button's handler does not finish until the modal dialog closes, so the test must not
    // wait for the click before it can operate the dialog.
    Installer::clickLater(installer.control(stub::IDC_SFX_BROWSE));
    HWND dialog = nullptr;
    // The condition also stores the handle, so once the wait succeeds, dialog holds the window
    // that ended it.
    ASSERT_TRUE(waitUntil([&] { return (dialog = installer.ownedWindow()) != nullptr; }));
    EXPECT_FALSE(Installer::enabled(installer.window()));  // modal
    // The command a Cancel button sends, posted so that the test does not block while the dialog
    // closes.
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(waitUntil([&] { return installer.ownedWindow() == nullptr; }));
    EXPECT_EQ(Installer::text(folder), before);
    EXPECT_TRUE(Installer::enabled(installer.window()));

    // A folder typed into the dialog and confirmed lands in the folder box.
    const fs::path chosen = dir / "chosen";
    fs::create_directories(chosen);
    Installer::clickLater(installer.control(stub::IDC_SFX_BROWSE));
    ASSERT_TRUE(waitUntil([&] { return (dialog = installer.ownedWindow()) != nullptr; }));
    HWND name = nullptr;
    // Walks the dialog's direct children, each call continuing after the previous child, and stops
    // at the first visible edit box. Hidden edit boxes are passed over, as text typed there would
    // not be the user's entry.
    for (HWND child = FindWindowExW(dialog, nullptr, nullptr, nullptr); child && !name;
         child = FindWindowExW(dialog, child, nullptr, nullptr)) {
        if (_wcsicmp(Installer::className(child).c_str(), L"Edit") == 0 && Installer::visible(child)) {
            name = child;
        }
    }
    ASSERT_NE(name, nullptr);
    Installer::type(name, chosen.wstring());
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(waitUntil([&] { return installer.ownedWindow() == nullptr; }));
    EXPECT_EQ(Installer::text(folder), chosen.wstring());
}

// A file stands where the parent folder has to be created, so the first attempt fails; removing it
// lets the same window succeed on the second click.
TEST_F(WindowControls, FixedFolderStaysFixedAfterAFailureAndARetry) {
    SfxBuildOptions options = appOptions();
    options.chooseDir = false;
    const fs::path blocker = dir / "blocker";
    writeFile(blocker, std::string("a file where the folder should go"));
    options.dir = (blocker / "app").string();
    Installer installer(build(options), environment());

    HWND folder = folderBox(installer, 250);
    HWND browse = installer.control(stub::IDC_SFX_BROWSE);
    HWND install = installer.control(stub::IDC_SFX_INSTALL);
    HWND status = statusLine(installer, 400);
    // Fixed means read-only but still enabled, with browsing disabled. It is checked again after
    // the failure, because giving the controls back for a retry must not unlock the folder.
    const auto expectFixed = [&] {
        EXPECT_TRUE(Installer::style(folder) & ES_READONLY);
        EXPECT_TRUE(Installer::enabled(folder));
        EXPECT_FALSE(Installer::enabled(browse));
    };
    expectFixed();
    EXPECT_EQ(Installer::text(folder), (blocker / "app").wstring());

    Installer::click(install);
    ASSERT_TRUE(waitUntil([&] { return Installer::text(status).starts_with(L"설치 실패: "); }))
        << Installer::text(status);
    // A reason has to follow the prefix; its wording is left open.
    EXPECT_GT(Installer::text(status).size(), std::wstring(L"설치 실패: ").size());
    EXPECT_EQ(Installer::text(install), L"설치(&I)");
    EXPECT_TRUE(Installer::enabled(install));
    expectFixed();

    fs::remove(blocker);
    Installer::click(install);
    ASSERT_TRUE(installed(installer)) << Installer::text(status);
    EXPECT_EQ(Installer::text(status), kStatusDone);
    EXPECT_TRUE(fs::exists(blocker / "app" / "readme.txt"));
    EXPECT_FALSE(Installer::enabled(browse));
    // After success the box is disabled outright, unlike the read-only but enabled state before.
    EXPECT_FALSE(Installer::enabled(folder));
}

TEST_F(WindowControls, FailureThenTypedFolderThenRunProgramOnClose) {
    SfxBuildOptions options = appOptions();
    options.run = "app.exe";
    options.shortcut = "app.exe";
    // The lambda runs at once and adds one variable to the usual environment. The base class is
    // named explicitly because the local variable hides the method of the same name, even in its
    // own initializer.
    Installer installer(build(options), [&] {
        auto environment = InstallerWindowTest::environment();
        environment[L"KIVREL_TEST_FOLDER"] = L"expanded";
        return environment;
    }());
    HWND folder = folderBox(installer, 250);
    HWND browse = installer.control(stub::IDC_SFX_BROWSE);
    HWND install = installer.control(stub::IDC_SFX_INSTALL);
    HWND status = statusLine(installer, 400);
    HWND progress = installer.controlAt(L"msctls_progress32", 20, 344);
    Installer::click(installer.control(stub::IDC_SFX_SHORTCUT));

    // A relative folder is refused. The box, the browse button and the install button must then be
    // usable again, and the run box must stay hidden since nothing was installed.
    Installer::type(folder, L"not\\absolute");
    Installer::click(install);
    ASSERT_TRUE(waitUntil([&] { return Installer::text(status).starts_with(L"설치 실패: "); }));
    EXPECT_TRUE(Installer::enabled(folder));
    EXPECT_TRUE(Installer::enabled(browse));
    EXPECT_TRUE(Installer::enabled(install));
    EXPECT_FALSE(Installer::visible(installer.control(stub::IDC_SFX_RUN)));

    // A reference typed into the box is used as it stands; only the configured folder is expanded.
    const fs::path literal = dir / "%KIVREL_TEST_FOLDER%" / "app";
    Installer::type(folder, literal.wstring());
    Installer::click(install);
    ASSERT_TRUE(installed(installer)) << Installer::text(status);
    EXPECT_TRUE(fs::exists(literal / "readme.txt"));
    EXPECT_FALSE(fs::exists(dir / "expanded"));

    EXPECT_EQ(Installer::text(status), kStatusDone);
    // The upper end of the bar's range, so the bar is full.
    EXPECT_EQ(SendMessageW(progress, PBM_GETPOS, 0, 0), 1000);
    EXPECT_TRUE(Installer::enabled(install));
    EXPECT_FALSE(Installer::enabled(folder));
    EXPECT_FALSE(Installer::enabled(browse));
    EXPECT_FALSE(Installer::visible(installer.control(stub::IDC_SFX_SHORTCUT)));
    EXPECT_TRUE(Installer::visible(installer.control(stub::IDC_SFX_RUN)));
    EXPECT_TRUE(Installer::ticked(installer.control(stub::IDC_SFX_RUN)));
    // The program must not start on success already; it waits for the window to be closed.
    EXPECT_FALSE(fs::exists(literal / "app.ran"));

    Installer::click(install);  // now the close button
    ASSERT_TRUE(installer.waitForExit());
    EXPECT_EQ(installer.exitCode(), 0u);
    // The installer's exit does not mean that the program has finished, or even written its
    // record, so the file is waited for.
    ASSERT_TRUE(waitUntil([&] { return fs::exists(literal / "app.ran"); }));
    const Bytes record = readFile(literal / "app.ran");
    // The record has two lines: the command line with the quoted program path, then the working
    // folder, which must be the installation folder.
    EXPECT_EQ(std::string(record.begin(), record.end()),
              "\"" + (literal / "app.exe").string() + "\"\n" + literal.string() + "\n");
}

// A folder longer than any fixed buffer is used whole, never cut to a shorter folder of its own.
TEST_F(WindowControls, LongTypedFolderIsNotCutShort) {
    Installer installer(build(appOptions()), environment());
    fs::path folder = dir.path();
    // Each round adds 151 characters, a separator and a name of 150, which stays within the usual
    // 255-character limit for one name. The path therefore ends between 2300 and 2450 characters,
    // well past the cut at 2047.
    while (folder.wstring().size() < 2300) {
        folder /= std::string(150, 'd');
    }
    const std::wstring typed = folder.wstring();
    const fs::path cut = typed.substr(0, 2047);  // where a 2,048-character buffer would end
    HWND status = statusLine(installer, 400);
    Installer::type(folderBox(installer, 250), typed);
    Installer::click(installer.control(stub::IDC_SFX_INSTALL));
    // Either outcome is accepted, since whether so long a path can be created depends on the
    // system. What counts is that nothing lands in the shortened folder and that a reported
    // success put the file in the full one.
    ASSERT_TRUE(waitUntil([&] {
        const std::wstring now = Installer::text(status);
        return now == kStatusDone || now.starts_with(L"설치 실패: ");
    }));
    EXPECT_FALSE(fs::exists(cut / "readme.txt"));
    if (Installer::text(status) == kStatusDone) {
        EXPECT_EQ(readFile(folder / "readme.txt"), (Bytes{'h', 'i'}));
    }
}

TEST_F(WindowControls, UntickedRunProgramStaysUnstarted) {
    SfxBuildOptions options = appOptions();
    options.run = "app.exe";
    Installer installer(build(options), environment());
    Installer::click(installer.control(stub::IDC_SFX_INSTALL));
    ASSERT_TRUE(installed(installer));
    // The run box becomes visible with the success and starts ticked, so this click unticks it.
    Installer::click(installer.control(stub::IDC_SFX_RUN));
    installer.requestClose();
    ASSERT_TRUE(installer.waitForExit());
    // There is no event to wait for when nothing should happen; the pause gives a wrongly started
    // program time to leave its record.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_FALSE(fs::exists(dir / "installed" / "app.ran"));
}

// The setup box is present before the installation and must be gone afterwards, with no run box
// taking its place.
TEST_F(WindowControls, WithoutRunNoCheckBoxShowsAfterSuccess) {
    SfxBuildOptions options = appOptions();
    options.setup = "app.exe";
    options.setupLabel = "Configure";
    Installer installer(build(options), environment());
    Installer::click(installer.control(stub::IDC_SFX_INSTALL));
    ASSERT_TRUE(installed(installer));
    for (HWND child : installer.children()) {
        // The class is compared as well because the low style bits mean something else for other
        // classes: a static control showing an icon has the same value 3 there.
        if ((Installer::style(child) & BS_TYPEMASK) == BS_AUTOCHECKBOX &&
            _wcsicmp(Installer::className(child).c_str(), L"Button") == 0) {
            EXPECT_FALSE(Installer::visible(child)) << Installer::text(child);
        }
    }
}

// One combination of label and click with its expected outcome. The label becomes the end of the
// test's name, so it must be unique and consist of letters, digits and underscores.
struct SetupCase {
    const char* label;
    std::string setupLabel;
    bool untick;
    bool expectBox;
    bool expectRun;
};

// WindowControls already derives from the test base class, so just the parameter interface is
// added; TestWithParam would bring in that base a second time.
class SetupCheckBox : public WindowControls, public testing::WithParamInterface<SetupCase> {};

TEST_P(SetupCheckBox, DecidesWhetherTheSetupCommandRuns) {
    const SetupCase& c = GetParam();
    SfxBuildOptions options = appOptions();
    // Replaces the archive from appOptions(). The program is called tool.exe here, so its record
    // is tool.ran.
    options.archive =
        makeArchive({{"tool.exe", markerProgram()}, {"readme.txt", Bytes{'h', 'i'}}}, "tool.kiv");
    options.setup = "tool.exe /one /two";
    options.setupLabel = c.setupLabel;
    Installer installer(build(options), environment());

    HWND box = installer.control(stub::IDC_SFX_SETUP);
    // Compares presence both ways: a missing box fails where one is expected, and a surplus box
    // fails where the label is empty.
    ASSERT_EQ(box != nullptr, c.expectBox);
    if (box) {
        // Without a shortcut box the setup box keeps its own column.
        EXPECT_EQ(installer.place(box), (ControlPlace{330, 296, 320, 20}));
        EXPECT_TRUE(Installer::ticked(box));
        if (c.untick) {
            Installer::click(box);
        }
    }
    Installer::click(installer.control(stub::IDC_SFX_INSTALL));
    ASSERT_TRUE(installed(installer));
    const fs::path record = dir / "installed" / "tool.ran";
    // Checked without waiting, unlike the run program's record: the setup command must have done
    // its work by the time the button offers to close.
    ASSERT_EQ(fs::exists(record), c.expectRun);
    if (c.expectRun) {
        const Bytes bytes = readFile(record);
        const std::string text(bytes.begin(), bytes.end());
        // The program name is turned into the quoted full path in the installation folder, while
        // the arguments follow unchanged.
        EXPECT_EQ(text, "\"" + (dir / "installed" / "tool.exe").string() + "\" /one /two\n" +
                            (dir / "installed").string() + "\n");
    }
}

// With a label the tick decides whether the command runs. With an empty label there is no box to
// untick, and the command runs regardless.
INSTANTIATE_TEST_SUITE_P(Rules, SetupCheckBox,
                         testing::Values(SetupCase{"ticked", "Configure", false, true, true},
                                         SetupCase{"unticked", "Configure", true, true, false},
                                         SetupCase{"no_label", "", false, false, true}),
                         [](const testing::TestParamInfo<SetupCase>& test) { return test.param.label; });

}  // namespace
}  // namespace kiv::test
