// The install engine in-process, as the window drives it: the worker's messages, the desktop
// shortcut read back through the shell's link object, the setup command run from the install folder.
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "com_apartment.h"
#include "common/com_ptr.h"
#include "install_engine.h"
#include "installer_text.h"
#include "sfx/sha256_file.h"
#include "tests/sfx-stub/http_test_server.h"
#include "tests/sfx-stub/install_fixture.h"

namespace kiv::test {
namespace {

using kiv::ComPtr;
using namespace kiv::stub;

// The defaulted comparison lets a test compare one message, or a whole vector of them, with the
// expected sequence in a single EXPECT_EQ.
struct Posted {
    unsigned message;
    WPARAM value;
    bool operator==(const Posted&) const = default;
};

// Runs the worker on its own thread against a message-only window and collects what it posts,
// up to and including WM_SFX_DONE.
std::vector<Posted> runWorker(const InstallerData& data, const std::filesystem::path& folder, bool shortcut,
                              bool setup) {
    // A window's messages go to the queue of the thread that created it, so the window is made
    // here, on the thread that runs the loop below, and not on the worker's.
    const HWND window =
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    EXPECT_NE(window, nullptr);
    // std::thread copies its arguments, so the folder is the worker's own, while std::cref passes
    // the data by reference. The caller's data must therefore outlive the join below.
    std::thread worker(installWorker, std::cref(data), window, folder, shortcut, setup);
    std::vector<Posted> posted;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // The loop takes messages for the whole thread. Those for other windows or for none are
        // dispatched as usual and kept out of the record, so they cannot disturb an exact
        // comparison.
        if (message.hwnd != window) {
            DispatchMessageW(&message);
            continue;
        }
        posted.push_back({message.message, message.wParam});
        if (message.message == WM_SFX_DONE) {
            break;
        }
    }
    // Joined before the window is destroyed, so the handle the worker posts to stays valid for as
    // long as the worker runs. After the join the caller can also inspect files and the error text
    // without racing it.
    worker.join();
    DestroyWindow(window);
    return posted;
}

class Engine : public InstallerTest {
  protected:
    // Reads the built file back the way an installer reads its own program, so the tests get their
    // configuration and archive position from the file and not from the build options.
    InstallerData load(const std::filesystem::path& installer) {
        InstallerData data;
        EXPECT_TRUE(readInstallerFile(installer, data));
        return data;
    }
};

TEST_F(Engine, WorkerPostsExtractionPhaseRisingProgressAndSuccess) {
    const InstallerData data = load(buildInstaller(singleFileOptions()));
    const auto posted = runWorker(data, dir / "installed", false, false);
    // An assertion, since front(), back() and the loop bounds below rely on the entries being
    // there: one phase, at least one progress value and the final message.
    ASSERT_GE(posted.size(), 3u);
    EXPECT_EQ(posted.front(), (Posted{WM_SFX_PHASE, kPhaseExtract}));
    EXPECT_EQ(posted.back(), (Posted{WM_SFX_DONE, 1}));
    // Starting from 0 with a strict comparison means that a posted 0 fails as well as a repeated
    // or falling value. The loop skips the first and last entries, which are checked above.
    WPARAM last = 0;
    for (std::size_t i = 1; i + 1 < posted.size(); ++i) {
        EXPECT_EQ(posted[i].message, WM_SFX_PROGRESS);
        EXPECT_GT(posted[i].value, last);  // each value once, rising
        last = posted[i].value;
    }
    EXPECT_EQ(last, 1000u);
    expectInstalled(dir / "installed");
}

// A rejected folder yields the final message alone with value 0: no phase is announced, so the
// check has to come before extraction starts. The second run also shows that the error text is
// replaced and does not keep the previous failure.
TEST_F(Engine, WorkerReportsAFailureThroughTheErrorText) {
    const InstallerData data = load(buildInstaller(singleFileOptions()));
    const auto posted = runWorker(data, L"", false, false);  // an empty folder box
    EXPECT_EQ(posted, (std::vector<Posted>{{WM_SFX_DONE, 0}}));
    EXPECT_EQ(installErrorText(), L"install folder is empty");
    EXPECT_EQ(runWorker(data, L"rel\\dir", false, false), (std::vector<Posted>{{WM_SFX_DONE, 0}}));
    EXPECT_EQ(installErrorText(), L"install folder is not an absolute path: rel\\dir");
}

TEST_F(Engine, WebInstallerPostsDownloadCheckAndExtractionPhases) {
    const auto archive = makeArchive();
    const Bytes served = readFile(archive);
    // The handler runs on the server's threads and refers to the served bytes, so those are
    // declared first and outlive the server.
    HttpTestServer server([&](const HttpRequest& request) { return serveWithRanges(served, request); });
    SfxBuildOptions options;
    options.stub = stubProgram();
    options.name = "Game";
    options.url = server.url("/game.kiv");
    // The build gets an address and a file to hash but no archive, so the worker has to fetch the
    // bytes from the server before it can extract them.
    options.hashOf = archive;
    const InstallerData data = load(buildInstaller(options));
    const auto posted = runWorker(data, dir / "installed", false, false);
    // Each phase starts with its message, then its rising progress ending at 1000.
    std::vector<WPARAM> phases;
    WPARAM last = 0;
    // A phase's final value is checked when the next phase message arrives, then reset to 0 for
    // the new phase. Progress before the first phase fails the assertion. Repeated values are
    // accepted here, falling ones are not.
    for (const Posted& p : posted) {
        if (p.message == WM_SFX_PHASE) {
            if (!phases.empty()) {
                EXPECT_EQ(last, 1000u) << "phase " << phases.back();
            }
            phases.push_back(p.value);
            last = 0;
        } else if (p.message == WM_SFX_PROGRESS) {
            ASSERT_FALSE(phases.empty());
            EXPECT_GE(p.value, last);
            last = p.value;
        }
    }
    EXPECT_EQ(phases, (std::vector<WPARAM>{kPhaseDownload, kPhaseVerify, kPhaseExtract}));
    EXPECT_EQ(posted.back(), (Posted{WM_SFX_DONE, 1}));
    expectInstalled(dir / "installed");
    // The download is named after the installer and placed in the fixture's private temporary
    // folder. It must be gone after a successful install.
    EXPECT_FALSE(std::filesystem::exists(tempFolder() / "kiv-sfx-Game.kiv"));
}

// The shell allocates the returned string and the caller has to free it, so it is copied into a
// path before CoTaskMemFree.
std::filesystem::path desktopFolder() {
    PWSTR folder = nullptr;
    EXPECT_TRUE(SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Desktop, 0, nullptr, &folder)));
    std::filesystem::path path(folder);
    CoTaskMemFree(folder);
    return path;
}

struct LinkFacts {
    std::wstring target;
    std::wstring workingFolder;
};

// Loads the .lnk through the shell's own link object, so the test sees the target and working
// folder that the shell would use and needs no knowledge of the file format.
LinkFacts readLink(const std::filesystem::path& link) {
    // Declared before the interface pointers so that it is destroyed after them: COM objects have
    // to be released while the apartment still exists.
    const ComApartment apartment;
    LinkFacts facts;
    ComPtr<IShellLinkW> shellLink;
    EXPECT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                           shellLink.receiveVoid())));
    ComPtr<IPersistFile> file;
    EXPECT_TRUE(SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, file.receiveVoid())));
    EXPECT_TRUE(SUCCEEDED(file->Load(link.c_str(), STGM_READ)));
    std::wstring buffer(32768, L'\0');
    shellLink->GetPath(buffer.data(), static_cast<int>(buffer.size()), nullptr, 0);
    // Assigning from c_str() stops at the terminator and drops the unused rest of the buffer. The
    // next call writes from the start again, so one buffer serves both values.
    facts.target = buffer.c_str();
    shellLink->GetWorkingDirectory(buffer.data(), static_cast<int>(buffer.size()));
    facts.workingFolder = buffer.c_str();
    return facts;
}

TEST_F(Engine, ShortcutOnTheDesktopPointsIntoTheInstallFolder) {
    auto options = singleFileOptions();
    options.name = "Kivrel Test: Game?";  // ':' and '?' cannot stand in a file name
    options.shortcut = "payload\\bin\\game.exe";
    const InstallerData data = load(buildInstaller(options));
    const auto link = desktopFolder() / L"Kivrel Test_ Game_.lnk";
    // A link left on the real desktop by an earlier run would make the existence check pass
    // without this run having created anything.
    std::filesystem::remove(link);
    const auto folder = dir / "with shortcut";
    EXPECT_EQ(runWorker(data, folder, true, false).back(), (Posted{WM_SFX_DONE, 1}));
    ASSERT_TRUE(std::filesystem::exists(link));
    const LinkFacts facts = readLink(link);
    // Removed before the expectations on its contents, so a mismatch leaves nothing on the
    // desktop. The last check of this test also needs it gone.
    std::filesystem::remove(link);
    // Compares the identity of the files, not the spelling of the paths, so a short or differently
    // cased form of the same path still matches. Both must exist.
    EXPECT_TRUE(std::filesystem::equivalent(facts.target, folder / "payload" / "bin" / "game.exe"))
        << facts.target;
    // The working folder is the install folder itself, not the program's own "payload\bin".
    EXPECT_TRUE(std::filesystem::equivalent(facts.workingFolder, folder)) << facts.workingFolder;

    // Not asked for: no shortcut.
    EXPECT_EQ(runWorker(data, dir / "without", false, false).back(), (Posted{WM_SFX_DONE, 1}));
    EXPECT_FALSE(std::filesystem::exists(link));
}

TEST_F(Engine, SetupCommandRunsFromTheInstallFolderWithItsArguments) {
    // The recorder has to be in the source tree before singleFileOptions() runs, because that call
    // already packs the archive.
    std::filesystem::create_directories(source() / "tools");
    std::filesystem::copy_file(KIV_COMMAND_RECORDER, source() / "tools" / "recorder.exe");
    auto options = singleFileOptions();
    options.setup = "payload\\tools\\recorder.exe --quiet \"two words\" /D=x";
    const InstallerData data = load(buildInstaller(options));
    const auto folder = dir / "setup target";
    EXPECT_EQ(runWorker(data, folder, false, true).back(), (Posted{WM_SFX_DONE, 1}));
    // Read straight after the final message without polling, so the worker must have waited for
    // the command to finish. The recorder swaps its ".exe" for ".ran", which gives this name.
    const Bytes recorded = readFile(folder / "payload" / "tools" / "recorder.ran");
    const std::string text(recorded.begin(), recorded.end());
    // The relative program path becomes a quoted full path, while the arguments follow exactly as
    // written, inner quotes included. The second line is the current folder: the install folder,
    // not the one holding the recorder.
    const std::string expected = "\"" + toUtf8((folder / "payload\\tools\\recorder.exe").wstring()) +
                                 "\" --quiet \"two words\" /D=x\n" + toUtf8(folder.wstring()) + "\n";
    EXPECT_EQ(text, expected);

    // Without runSetup the command does not run.
    const auto other = dir / "no setup";
    EXPECT_EQ(runWorker(data, other, false, false).back(), (Posted{WM_SFX_DONE, 1}));
    // The command is still present in this installer's configuration, so the missing record shows
    // that the flag alone decides whether it runs.
    EXPECT_FALSE(std::filesystem::exists(other / "payload" / "tools" / "recorder.ran"));
}

}  // namespace
}  // namespace kiv::test
