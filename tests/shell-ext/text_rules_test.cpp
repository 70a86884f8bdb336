// The text rules behind the menu: archive extensions, stems, item texts and command-line quoting.
#include <gtest/gtest.h>

#include "menu_commands.h"
#include "stand_in_watch.h"

namespace kivshell::test {
namespace {

// Only the last extension decides, in any letter case: "x.TAR.GZ" passes through ".GZ", while
// "b.zip.txt" fails on ".txt". The match is exact, so ".zipx" and ".tgz" are refused, and of the
// numbered volumes ".001" is accepted but ".002" is not.
TEST(ArchiveExtension, Table) {
    const struct {
        const wchar_t* path;
        bool archive;
    } cases[] = {
        {L"C:\\a\\b.kiv", true},
        {L"b.zip", true},
        {L"b.7z", true},
        {L"b.rar", true},
        {L"b.tar", true},
        {L"b.gz", true},
        {L"b.bz2", true},
        {L"b.xz", true},
        {L"b.iso", true},
        {L"b.cab", true},
        {L"b.wim", true},
        {L"b.001", true},
        {L"b.alz", true},
        {L"B.ZIP", true},
        {L"x.TAR.GZ", true},
        {L".zip", true},
        {L"b.7Z", true},
        {L"b.002", false},
        {L"b.tgz", false},
        {L"b.zipx", false},
        {L"b.zip.txt", false},
        {L"readme", false},
        {L"C:\\", false},
        {L"b.", false},
        {L"C:\\my.data\\readme", false},  // the extension found is ".data\readme"
        {L"C:\\my.zip\\readme", false},
    };
    for (const auto& c : cases) {
        // The rows share this one line, so the path is printed to tell which of them failed.
        EXPECT_EQ(isArchiveExtension(c.path), c.archive) << ::testing::PrintToString(std::wstring(c.path));
    }
}

// The stem is what follows the last backslash, cut at its last dot. "x.TAR.GZ" therefore keeps
// ".TAR", a dot in a parent folder has no effect, and ".zip" stays whole instead of becoming
// empty. A drive root has no name and gives an empty stem.
TEST(DisplayStem, Table) {
    const struct {
        const wchar_t* path;
        const wchar_t* stem;
    } cases[] = {
        {L"C:\\x\\photos.zip", L"photos"},
        {L"C:\\x\\photos", L"photos"},
        {L"C:\\x\\my.photos", L"my"},
        {L"C:\\x\\x.TAR.GZ", L"x.TAR"},
        {L"C:\\x\\.zip", L".zip"},
        {L"C:\\", L""},
        {L"C:\\my.data\\readme", L"readme"},
        {L"photos.zip", L"photos"},
        {L"C:/x/photos.zip", L"C:/x/photos"},  // only the backslash separates
        {L"C:\\x\\a.", L"a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(displayStem(c.path), c.stem);
    }
}

// A single '&' marks the access key in a menu text and "&&" draws one ampersand. The particle
// after the name differs too, "로" after ".kiv" but "으로" after ".zip", so the two quick items are
// not one text with the extension swapped.
TEST(ItemTexts, EveryCommand) {
    EXPECT_EQ(menuItemText(MenuCommand::Open, L"photos"), L"키브렌으로 열기(&O)");
    EXPECT_EQ(menuItemText(MenuCommand::ExtractHere, L"photos"), L"여기에 풀기(&X)");
    EXPECT_EQ(menuItemText(MenuCommand::ExtractToFolder, L"photos"), L"\"photos\\\"에 풀기(&E)");
    EXPECT_EQ(menuItemText(MenuCommand::QuickKiv, L"photos"), L"\"photos.kiv\"로 압축하기(&B)");
    EXPECT_EQ(menuItemText(MenuCommand::QuickZip, L"photos"), L"\"photos.zip\"으로 압축하기(&Q)");
    EXPECT_EQ(menuItemText(MenuCommand::Compress, L"photos"), L"키브렌으로 압축하기(&L)...");
    EXPECT_EQ(menuItemText(MenuCommand::QuickKiv, L""), L"\".kiv\"로 압축하기(&B)");
    // A name's own '&' must not become the item's access key.
    EXPECT_EQ(menuItemText(MenuCommand::QuickZip, L"Tom&Jerry"), L"\"Tom&&Jerry.zip\"으로 압축하기(&Q)");
}

// Every word must reach the started program's argument list exactly, whatever it ends with.
TEST(Quoting, RoundTripsThroughTheArgumentParser) {
    // The hard cases are words ending in backslashes, which could escape the closing quote, words
    // holding quotes, and the empty word, which would vanish if left unquoted.
    const wchar_t* words[] = {
        L"C:\\x\\a.zip",   L"C:\\", L"C:\\x\\folder\\", L"\\\\server\\share\\",     L"C:\\with space\\b.7z",
        L"C:\\x\\two\\\\", L"a\"b", L"a\\\"b",          L"\\\\?\\C:\\very\\long\\", L"",
    };
    std::vector<std::wstring> paths(std::begin(words), std::end(words));
    const std::wstring line = L"\"C:\\Apps\\Kivrel.exe\" --quick-kiv " + quotePaths(paths);
    // The line is taken apart by the system's parser, so a mistake in the quoting cannot be hidden
    // by a matching one in the test.
    const std::vector<std::wstring> parsed = argumentWords(line);
    // The program and the switch come before the paths, so ten paths make twelve words. This must
    // be an ASSERT, because the loop below indexes parsed by the number of paths.
    ASSERT_EQ(parsed.size(), paths.size() + 2);
    EXPECT_EQ(parsed[0], L"C:\\Apps\\Kivrel.exe");
    EXPECT_EQ(parsed[1], L"--quick-kiv");
    for (std::size_t i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(parsed[i + 2], paths[i]) << i;
    }
}

TEST(Quoting, ExactForms) {
    EXPECT_EQ(quoteArgument(L"C:\\x\\a.zip"), L"\"C:\\x\\a.zip\"");
    EXPECT_EQ(quoteArgument(L"C:\\"), L"\"C:\\\\\"");
    EXPECT_EQ(quoteArgument(L"a\\b\\\\"), L"\"a\\b\\\\\\\\\"");
    EXPECT_EQ(quoteArgument(L"a\"b"), L"\"a\\\"b\"");
    EXPECT_EQ(quotePaths({L"C:\\x\\a.zip", L"C:\\x\\b.7z"}), L"\"C:\\x\\a.zip\" \"C:\\x\\b.7z\"");
    // No paths give an empty text, without stray quotes or spaces.
    EXPECT_EQ(quotePaths({}), L"");
}

// Open takes no switch and only the first path; the other commands put their switch before all the
// paths, in the order given.
TEST(CommandArguments, EveryCommand) {
    const std::vector<std::wstring> paths = {L"C:\\x\\a.zip", L"C:\\x\\b.7z"};
    EXPECT_EQ(commandArguments(MenuCommand::Open, paths), L"\"C:\\x\\a.zip\"");
    EXPECT_EQ(commandArguments(MenuCommand::ExtractHere, paths),
              L"--extract-here \"C:\\x\\a.zip\" \"C:\\x\\b.7z\"");
    EXPECT_EQ(commandArguments(MenuCommand::ExtractToFolder, paths),
              L"--extract-to-folder \"C:\\x\\a.zip\" \"C:\\x\\b.7z\"");
    EXPECT_EQ(commandArguments(MenuCommand::QuickKiv, paths),
              L"--quick-kiv \"C:\\x\\a.zip\" \"C:\\x\\b.7z\"");
    EXPECT_EQ(commandArguments(MenuCommand::QuickZip, paths),
              L"--quick-zip \"C:\\x\\a.zip\" \"C:\\x\\b.7z\"");
    EXPECT_EQ(commandArguments(MenuCommand::Compress, paths), L"--compress \"C:\\x\\a.zip\" \"C:\\x\\b.7z\"");
}

}  // namespace
}  // namespace kivshell::test
