// The rules for the folders and file names the installer makes: absolute install folders only,
// file names from the product name, the setup command's command line.
#include <gtest/gtest.h>

#include "common/errors.h"
#include "file_names.h"
#include "install_folder.h"
#include "setup_command.h"

namespace kiv::stub {
namespace {

// The rows differ in what Windows would have to add to the path. "\Games" needs the current drive,
// while "C:" and "C:Games" need that drive's current folder, so none of them names one fixed
// place. Two leading slashes count only when a server name follows: "\\" has nothing after them
// and "\\\x" has a third slash where the name should start.
TEST(InstallFolder, OnlyFullWindowsPathsAreAbsolute) {
    const struct {
        std::wstring_view path;
        bool absolute;
    } cases[] = {
        {L"C:\\Games", true},
        {L"c:/games", true},
        {L"Z:\\", true},
        {L"\\\\server\\share", true},
        {L"\\\\?\\C:\\long", true},
        {L"//server/share", true},
        {L"", false},
        {L"Games", false},
        {L".\\Games", false},
        {L"..\\Games", false},
        {L"\\Games", false},
        {L"C:", false},
        {L"C:Games", false},
        {L"\\\\", false},
        {L"\\\\\\x", false},
        {L"%LOCALAPPDATA%\\App", false},  // an unset variable stays unexpanded
        {L"1:\\x", false},
    };
    for (const auto& c : cases) {
        // The failure text copies each wide character into a char, which is enough because the
        // paths in this table are plain ASCII.
        EXPECT_EQ(isAbsoluteWindowsPath(c.path), c.absolute) << std::string(c.path.begin(), c.path.end());
    }
}

TEST(InstallFolder, EmptyAndRelativeFoldersAreRefusedWithTheirText) {
    // Turns both outcomes into text, so that one comparison covers refusal and acceptance. An
    // exception of a type other than KivError passes through and fails the test.
    const auto message = [](std::wstring_view folder) {
        try {
            requireAbsoluteInstallFolder(folder);
        } catch (const KivError& error) {
            return std::string(error.what());
        }
        return std::string("accepted");
    };
    EXPECT_EQ(message(L""), "install folder is empty");
    // The Korean letters must arrive whole in the narrow message; cutting each wide character down
    // to a char would lose them.
    EXPECT_EQ(message(L"게임\\bin"), "install folder is not an absolute path: 게임\\bin");
    EXPECT_EQ(message(L"\\Games"), "install folder is not an absolute path: \\Games");
    EXPECT_EQ(message(L"C:\\Games"), "accepted");
}

TEST(FileNames, ForbiddenCharactersBecomeUnderscores) {
    // Each replaced character gives its own underscore and runs are not merged: the colon and the
    // space after "App" become the two in "App__v2_".
    EXPECT_EQ(downloadFileName(L"My App: v2?"), L"kiv-sfx-My_App__v2_.kiv");
    EXPECT_EQ(downloadFileName(L"a\\b/c*d\"e<f>g|h"), L"kiv-sfx-a_b_c_d_e_f_g_h.kiv");
    EXPECT_EQ(downloadFileName(L"게임"), L"kiv-sfx-게임.kiv");
    // The shortcut keeps spaces but gets a name any file system takes.
    EXPECT_EQ(shortcutFileName(L"My App: v2?"), L"My App_ v2_.lnk");
    EXPECT_EQ(shortcutFileName(L"a\\b/c*d\"e<f>g|h"), L"a_b_c_d_e_f_g_h.lnk");
    // Control characters count as forbidden too: the tab and the character 1 each turn into an
    // underscore.
    EXPECT_EQ(shortcutFileName(L"tab\there\x01"), L"tab_here_.lnk");
    EXPECT_EQ(shortcutFileName(L"키브렌 게임"), L"키브렌 게임.lnk");
}

TEST(SetupCommand, ProgramFromTheFolderThenItsArguments) {
    const std::filesystem::path folder(L"C:\\Games\\My Game");
    // The join uses the separator of the platform the test is built for, so the expected text
    // takes it from std::filesystem. The backslashes already in the folder stay as written.
    const std::wstring sep(1, std::filesystem::path::preferred_separator);
    EXPECT_EQ(setupCommandLine(folder, L""), L"");
    EXPECT_EQ(setupCommandLine(folder, L"setup.exe"), L"\"C:\\Games\\My Game" + sep + L"setup.exe\"");
    // The closing quote comes right after the program: the space in "My Game" stays inside the
    // quotes, and the arguments stay outside as separate words.
    EXPECT_EQ(setupCommandLine(folder, L"bin\\setup.exe /quiet /norestart"),
              L"\"C:\\Games\\My Game" + sep + L"bin\\setup.exe\" /quiet /norestart");
    // Only the first space separates; an empty argument text adds nothing.
    EXPECT_EQ(setupCommandLine(folder, L"s.exe  two"), L"\"C:\\Games\\My Game" + sep + L"s.exe\"  two");
    EXPECT_EQ(setupCommandLine(folder, L"s.exe "), L"\"C:\\Games\\My Game" + sep + L"s.exe\"");
}

}  // namespace
}  // namespace kiv::stub
