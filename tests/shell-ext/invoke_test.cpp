// Choosing a command: the extension starts the desktop program beside it with the command line of
// that command, which a stand-in program records exactly.
#include <gtest/gtest.h>

#include "menu_session.h"
#include "stand_in_watch.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace kivshell::test {
namespace {

// A current folder for the duration of a test, as Explorer has its own.
class CurrentFolder {
  public:
    explicit CurrentFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolder() { std::filesystem::current_path(previous_); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

  private:
    std::filesystem::path previous_;
};

std::wstring longFolder(const std::filesystem::path& base, std::size_t atLeast) {
    std::wstring folder = base.wstring();
    while (folder.size() < atLeast) {
        folder += L"\\" + std::wstring(50, L'f');
    }
    return folder;
}

class InvokeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(explorer_);
        for (const wchar_t* file : {L"a.zip", L"b.7z", L"c.rar"}) {
            kiv::test::writeFile(selected(file), std::string("x"));
        }
        std::filesystem::create_directories(selected(L"photos"));
    }

    std::wstring selected(const std::wstring& name) const { return (temp_.path() / L"x" / name).wstring(); }

    // Starts the command of offset from a library copy in folder and returns what the program got.
    std::optional<Launch> run(const std::filesystem::path& folder, const std::vector<std::wstring>& paths,
                              UINT offset) {
        const ShellLibrary library(copyLibrary(folder));
        placeStandIn(folder);
        MenuSession session(library);
        EXPECT_EQ(session.initialize(paths), S_OK);
        StandInWatch watch(temp_.path());
        const CurrentFolder current(explorer_);
        const unsigned long before = startedProcesses();
        EXPECT_EQ(session.invoke(offset), S_OK);
        EXPECT_EQ(startedProcesses(), before + 1) << "one program per command";
        return watch.wait();
    }

    kiv::test::TempDir temp_;
    const std::filesystem::path apps_ = temp_ / L"Apps";
    const std::filesystem::path explorer_ = temp_ / L"explorer";
};

TEST_F(InvokeTest, EveryOffsetStartsItsCommand) {
    const std::wstring program = (apps_ / L"Kivrel.exe").wstring();
    const std::wstring a = selected(L"a.zip");
    const std::wstring b = selected(L"b.7z");
    const std::wstring quotedPaths = L"\"" + a + L"\" \"" + b + L"\"";
    const struct {
        UINT offset;
        std::wstring arguments;
        std::vector<std::wstring> words;
    } cases[] = {
        {0, L"\"" + a + L"\"", {a}},
        {1, L"--extract-here " + quotedPaths, {L"--extract-here", a, b}},
        {2, L"--extract-to-folder " + quotedPaths, {L"--extract-to-folder", a, b}},
        // No QuickKiv item is shown for archives, but the offset still runs its command.
        {3, L"--quick-kiv " + quotedPaths, {L"--quick-kiv", a, b}},
        {4, L"--quick-zip " + quotedPaths, {L"--quick-zip", a, b}},
        {5, L"--compress " + quotedPaths, {L"--compress", a, b}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        const auto launch = run(apps_, {a, b}, c.offset);
        ASSERT_TRUE(launch) << "the program did not start";
        EXPECT_EQ(launch->commandLine, L"\"" + program + L"\" " + c.arguments);
        std::vector<std::wstring> words = {program};
        words.insert(words.end(), c.words.begin(), c.words.end());
        EXPECT_EQ(argumentWords(launch->commandLine), words);
        EXPECT_EQ(std::filesystem::path(launch->currentFolder), explorer_)
            << "Explorer's folder, not the library's";
    }
}

TEST_F(InvokeTest, OpenTakesTheFirstPathOnly) {
    const auto launch = run(apps_, {selected(L"c.rar"), selected(L"a.zip"), selected(L"b.7z")}, 0);
    ASSERT_TRUE(launch);
    EXPECT_EQ(argumentWords(launch->commandLine),
              (std::vector<std::wstring>{(apps_ / L"Kivrel.exe").wstring(), selected(L"c.rar")}));
}

// A path that ends in a backslash must not turn its closing quote into a literal one.
TEST_F(InvokeTest, PathsEndingInABackslashArriveWhole) {
    const std::wstring folder = selected(L"photos") + L"\\";
    const std::wstring b = selected(L"b.7z");
    const auto launch = run(apps_, {L"C:\\", folder, b}, 3);
    ASSERT_TRUE(launch);
    const std::wstring program = (apps_ / L"Kivrel.exe").wstring();
    EXPECT_EQ(launch->commandLine, L"\"" + program + L"\" --quick-kiv \"C:\\\\\" \"" + selected(L"photos") +
                                       L"\\\\\" \"" + b + L"\"");
    EXPECT_EQ(argumentWords(launch->commandLine),
              (std::vector<std::wstring>{program, L"--quick-kiv", L"C:\\", folder, b}));
}

TEST_F(InvokeTest, LongSelectedPathsArriveWhole) {
    const std::wstring folder = longFolder(temp_ / L"x", 300);
    ASSERT_TRUE(std::filesystem::create_directories(folder));
    const std::wstring archive = folder + L"\\long.zip";
    kiv::test::writeFile(std::filesystem::path(archive), std::string("x"));
    const auto launch = run(apps_, {archive, selected(L"a.zip")}, 1);
    ASSERT_TRUE(launch);
    EXPECT_EQ(argumentWords(launch->commandLine),
              (std::vector<std::wstring>{(apps_ / L"Kivrel.exe").wstring(), L"--extract-here", archive,
                                         selected(L"a.zip")}));
}

// The system starts no program below a path that long, and no other Kivrel.exe may start in its
// place: a cut library path would end inside the long folder name and so name its parent.
TEST_F(InvokeTest, ALibraryBelowALongPathStartsNoOtherProgram) {
    const std::filesystem::path parent = temp_ / L"long";
    const std::filesystem::path folder = parent / std::wstring(240, L'f');
    const auto copy = copyLibrary(folder);
    ASSERT_GT(copy.wstring().size(), static_cast<std::size_t>(MAX_PATH));
    const ShellLibrary library(copy);
    placeStandIn(folder);
    placeStandIn(parent);
    MenuSession session(library);
    ASSERT_EQ(session.initialize({selected(L"a.zip")}), S_OK);
    const unsigned long before = startedProcesses();
    EXPECT_EQ(session.invoke(5), S_OK);
    EXPECT_EQ(startedProcesses(), before);
}

TEST_F(InvokeTest, RefusedVerbs) {
    const ShellLibrary library(copyLibrary(apps_));
    placeStandIn(apps_);
    MenuSession session(library);
    ASSERT_EQ(session.initialize({selected(L"a.zip")}), S_OK);
    const unsigned long before = startedProcesses();
    EXPECT_EQ(session.menuInterface()->InvokeCommand(nullptr), E_FAIL);
    EXPECT_EQ(session.invoke(6), E_FAIL);
    EXPECT_EQ(session.invoke(0xFFFF), E_FAIL);
    EXPECT_EQ(session.invoke(0x10000), E_FAIL);
    static const char verbName[] = "open";
    EXPECT_EQ(session.invoke(reinterpret_cast<UINT_PTR>(verbName)), E_FAIL) << "a verb given by name";
    EXPECT_EQ(startedProcesses(), before);
}

// Whether or not the program can start, the shell hears success and nothing is shown.
TEST_F(InvokeTest, AProgramThatCannotStartIsNoFailure) {
    const ShellLibrary library(copyLibrary(apps_));  // no Kivrel.exe beside it
    MenuSession session(library);
    ASSERT_EQ(session.initialize({selected(L"a.zip")}), S_OK);
    const unsigned long before = startedProcesses();
    for (UINT offset = 0; offset < 6; ++offset) {
        EXPECT_EQ(session.invoke(offset), S_OK) << offset;
    }
    EXPECT_EQ(startedProcesses(), before);
}

// The system takes command lines of up to 32,767 units with the terminating zero. A longer one is
// never handed on, since a cut line would carry a wrong path.
TEST_F(InvokeTest, TheLongestCommandLineStartsAndOneMoreDoesNot) {
    const std::wstring program = (apps_ / L"Kivrel.exe").wstring();
    const std::wstring fixed = L"\"" + program + L"\" --compress \"\"";
    const std::wstring longest =
        selected(L"") + std::wstring(32766 - fixed.size() - selected(L"").size(), L'n');
    const auto launch = run(apps_, {longest}, 5);
    ASSERT_TRUE(launch);
    EXPECT_EQ(launch->commandLine.size(), 32766u);
    EXPECT_EQ(argumentWords(launch->commandLine),
              (std::vector<std::wstring>{program, L"--compress", longest}));

    const ShellLibrary library(copyLibrary(apps_));
    MenuSession session(library);
    ASSERT_EQ(session.initialize({longest + L"n"}), S_OK);
    const unsigned long before = startedProcesses();
    EXPECT_EQ(session.invoke(5), S_OK);
    EXPECT_EQ(startedProcesses(), before);
}

}  // namespace
}  // namespace kivshell::test
