// Built installers run with "/S": where they install, what the error log says, their exit codes.
#include <gtest/gtest.h>

#include "common/program_file.h"
#include "install_engine.h"
#include "installer_text.h"
#include "kiv/reader.h"
#include "sfx/sfx_payload.h"
#include "support/run_process.h"
#include "tests/core/sfx/payload_image.h"
#include "tests/sfx-stub/install_fixture.h"
#include "tests/sfx-stub/system_reason.h"

namespace kiv::test {
namespace {

using SilentInstall = InstallerTest;

std::wstring wide(const std::filesystem::path& path) {
    return path.wstring();
}

TEST_F(SilentInstall, FolderFromTheCommandLineInEveryAcceptedSpelling) {
    const auto installer = buildInstaller(singleFileOptions());
    const std::filesystem::path base = dir / "installs";
    const struct {
        std::wstring arguments;
        std::filesystem::path folder;
    } cases[] = {
        {L"/S /D=" + wide(base / "plain"), base / "plain"},
        {L"/S /D=" + wide(base / "with space"), base / "with space"},
        {L"/S /D=\"" + wide(base / "quoted") + L" \"", base / "quoted"},  // trailing space inside quotes
        {L"/S /D=" + wide(base / "trailing") + L"   \t", base / "trailing"},
        {L"/S    /D=" + wide(base / L"한글 폴더"), base / L"한글 폴더"},
        // No separate switch: "/S" stands inside the forward-slash spelling of the folder.
        {L"/D=" + base.generic_wstring() + L"/Slashed", base / "Slashed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.arguments.begin(), c.arguments.end()));
        EXPECT_EQ(runInstaller(installer, c.arguments), 0u);
        expectInstalled(c.folder);
        EXPECT_FALSE(std::filesystem::exists(errorLogPath()));
    }
}

TEST_F(SilentInstall, WithoutFolderSwitchInstallsIntoTheExpandedConfiguredFolder) {
    const ScopedEnvironment localAppData(L"LOCALAPPDATA", wide(dir / "local"));
    auto options = singleFileOptions();
    options.name = "키브렌 게임";
    EXPECT_EQ(runInstaller(buildInstaller(options), L"/S"), 0u);
    expectInstalled(dir / "local" / L"키브렌 게임");

    const ScopedEnvironment custom(L"KIVREL_TEST_ROOT", wide(dir / "custom"));
    options.dir = "%KIVREL_TEST_ROOT%\\Games\\Mine";
    EXPECT_EQ(runInstaller(buildInstaller(options, "custom.exe"), L"/S /D="), 0u);  // empty "/D=" too
    expectInstalled(dir / "custom" / "Games" / "Mine");
}

TEST_F(SilentInstall, FailuresLeaveTheirExactTextInTheErrorLog) {
    const auto installer = buildInstaller(singleFileOptions());
    const struct {
        std::wstring arguments;
        std::string log;
    } cases[] = {
        {L"/S /D=relative\\folder", "install folder is not an absolute path: relative\\folder"},
        {L"/S /D=\\rooted", "install folder is not an absolute path: \\rooted"},
        {L"/S /D=C:relative", "install folder is not an absolute path: C:relative"},
        {L"/D=games /S",
         "install folder is not an absolute path: games /S"},  // the switch belongs to the folder
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.arguments.begin(), c.arguments.end()));
        writeFile(errorLogPath(), std::string("an older and much longer failure text"));
        EXPECT_EQ(runInstaller(installer, c.arguments), 1u);
        EXPECT_EQ(errorLog(), c.log);
    }
    // A success leaves an old log alone.
    EXPECT_EQ(runInstaller(installer, L"/S /D=" + wide(dir / "ok")), 0u);
    EXPECT_EQ(errorLog(), cases[3].log);
}

// A folder that cannot be made is named in the log with the system's reason; a failure after the
// folders were made leaves none of them behind.
TEST_F(SilentInstall, FolderFailuresAreNamedAndTheFoldersMadeAreTakenBack) {
    const auto installer = buildInstaller(singleFileOptions());
    const auto blocker = dir / "blocker";
    writeFile(blocker, std::string("a file where a folder should go"));
    const DWORD code = createFolderFailure((blocker / "app").wstring());
    ASSERT_NE(code, 0u);
    EXPECT_EQ(runInstaller(installer, L"/S /D=" + wide(blocker / "app" / "bin")), 1u);
    EXPECT_EQ(errorLog(), "cannot create install folder \"" + stub::toUtf8(wide(blocker / "app" / "bin")) +
                              "\" (" + stub::toUtf8(systemReason(code)) + ")");

    Bytes bytes = readFile(installer);
    const auto payload = readSfxPayload(installer);
    ASSERT_TRUE(payload);
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(payload->archiveOffset), 4, std::uint8_t{'X'});
    writeFile(installer, bytes);
    std::filesystem::create_directories(dir / "kept");
    EXPECT_EQ(runInstaller(installer, L"/S /D=" + wide(dir / "kept" / "new" / "app")), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir / "kept" / "new")) << errorLog();
    EXPECT_TRUE(std::filesystem::is_directory(dir / "kept"));
}

TEST_F(SilentInstall, UnchangedStubAndInstallersWithoutSourceFailWithoutAsking) {
    // With "/S" nobody is there to answer a message box: the reason goes into the log. A window
    // that shows up anyway fails the test (and the program is ended) instead of waiting forever.
    const auto expectEndsWithoutWindow = [](const std::filesystem::path& program,
                                            const std::wstring& arguments) {
        StartedInstaller started(program, arguments);
        if (started.waitForWindow() != nullptr) {
            ADD_FAILURE() << "the installer showed a window";
            return;
        }
        EXPECT_EQ(started.wait(), 1u);
    };
    expectEndsWithoutWindow(stubProgram(), L"/S /D=" + wide(dir / "x"));
    EXPECT_EQ(errorLog(), "installer data is missing or damaged");
    std::filesystem::remove(errorLogPath());

    PayloadImage noAddress;
    noAddress.stub = readFile(stubProgram());
    noAddress.metadata = "name=x\nchoosedir=1\nurl=\n";
    writeFile(dir / "no-address.exe", noAddress.bytes());
    expectEndsWithoutWindow(dir / "no-address.exe", L"/S");
    EXPECT_EQ(errorLog(), "installer data is missing or damaged");
    EXPECT_FALSE(std::filesystem::exists(dir / "x"));
}

TEST_F(SilentInstall, ArchiveProblemsReportTheReadersText) {
    // The builder refuses encrypted archives; an installer made by hand still must fail cleanly.
    WriteOptions secret;
    secret.password = "pw";
    PayloadImage image;
    image.stub = readFile(stubProgram());
    image.metadata = "name=Secret\nchoosedir=1\n";
    image.archive = readFile(makeArchive("secret.kiv", secret));
    writeFile(dir / "secret.exe", image.bytes());
    EXPECT_EQ(runInstaller(dir / "secret.exe", L"/S /D=" + wide(dir / "secret")), 1u);
    EXPECT_EQ(errorLog(), "password required for encrypted archive");

    // A damaged block: the log holds what the reader says about the same bytes.
    const auto installer = buildInstaller(singleFileOptions());
    Bytes bytes = readFile(installer);
    const auto payload = readSfxPayload(installer);
    ASSERT_TRUE(payload);
    bytes[static_cast<std::size_t>(payload->archiveOffset + 200)] ^= 0x55;
    writeFile(installer, bytes);
    std::string expected;
    try {
        Reader reader(installer, ReadOptions{"", 0, payload->archiveOffset, payload->archiveLength});
        reader.extractAll(dir / "probe", {});
    } catch (const std::exception& error) {
        expected = error.what();
    }
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(runInstaller(installer, L"/S /D=" + wide(dir / "damaged")), 1u);
    EXPECT_EQ(errorLog(), expected);
}

TEST_F(SilentInstall, InstallerBuiltByTheConsoleProgramWithTheStubBesideIt) {
    makeArchive();
    const ProcessResult built =
        runProcess(KIV_PROGRAM, {"sfx", "game.kiv", "setup.exe", "--name", "Game"}, dir.path());
    ASSERT_EQ(built.status, 0) << built.err;
    EXPECT_EQ(runInstaller(dir / "setup.exe", L"/S /D=" + wide(dir / "from kiv")), 0u) << errorLog();
    expectInstalled(dir / "from kiv");
}

// Windows cannot start a program whose path is that long, so the installer's parts are driven
// in-process: its own path read back at full length, its file read, its folder filled.
TEST_F(SilentInstall, DeepFoldersBeyondTheOldPathLimit) {
    std::filesystem::path deep = dir / "deep";
    while (deep.wstring().size() < 300) {
        deep /= "a-rather-long-folder-name";
    }
    std::filesystem::create_directories(deep);
    const auto module = deep / "probe.dll";
    std::filesystem::copy_file(KIV_PATH_PROBE, module);
    const HMODULE loaded = LoadLibraryExW(module.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(std::filesystem::equivalent(moduleFile(loaded), module)) << moduleFile(loaded);
    EXPECT_EQ(moduleFile(loaded).wstring().size(), module.wstring().size());
    FreeLibrary(loaded);

    const auto installer = deep / "setup.exe";
    std::filesystem::copy_file(buildInstaller(singleFileOptions()), installer);
    ASSERT_GE(installer.wstring().size(), 260u);
    stub::InstallerData data;
    ASSERT_TRUE(stub::readInstallerFile(installer, data));
    stub::installArchive(data, deep / "target", false, {}, {});
    // The runtime's folder listing stops short of such paths; the system's own move does not.
    ASSERT_TRUE(MoveFileExW((deep / "target").c_str(), (dir / "moved").c_str(), 0));
    expectInstalled(dir / "moved");
}

}  // namespace
}  // namespace kiv::test
