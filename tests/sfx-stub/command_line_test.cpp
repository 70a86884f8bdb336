// The installer's switches: which command lines install silently, and which folder "/D=" names.
#include "command_line.h"

#include <gtest/gtest.h>

namespace kiv::stub {
namespace {

TEST(CommandLine, SilentWhenSlashCapitalSStandsAnywhere) {
    const struct {
        std::wstring_view line;
        bool silent;
    } cases[] = {
        {L"", false},
        {L"/", false},
        {L"/S", true},
        {L"/s", false},
        {L"  /S  ", true},
        {L"/D=C:\\x /S", true},
        {L"/NCRC/S", true},            // part of another word
        {L"/D=C:/Users/Setup", true},  // inside a folder spelled with forward slashes
        {L"/D=C:/users/setup", false},
        {L"-S /silent", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isSilentCommandLine(c.line), c.silent) << std::string(c.line.begin(), c.line.end());
    }
}

TEST(CommandLine, FolderTakesTheRestOfTheLineWithoutTrailingQuotesAndSpaces) {
    const struct {
        std::wstring_view line;
        std::wstring_view folder;
    } cases[] = {
        {L"/S", L""},
        {L"/S /D=", L""},
        {L"/S /D=   \"\t", L""},
        {L"/S /D=C:\\Program Files\\Game", L"C:\\Program Files\\Game"},
        {L"/S /D=\"C:\\Program Files\\Game \"", L"C:\\Program Files\\Game"},
        {L"/S /D=C:\\Game   \t ", L"C:\\Game"},
        {L"/S /D=\"\"C:\\Game\"", L"\"C:\\Game"},      // only one leading quote goes
        {L"/D=C:\\Game /S", L"C:\\Game /S"},           // a switch after it belongs to the folder
        {L"/S /D=C:\\a /D=C:\\b", L"C:\\a /D=C:\\b"},  // the first "/D=" counts
        {L"/S /D=%TEMP%\\x", L"%TEMP%\\x"},            // not expanded
        {L"/S /d=C:\\x", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(silentFolderText(c.line), c.folder) << std::string(c.line.begin(), c.line.end());
    }
}

}  // namespace
}  // namespace kiv::stub
