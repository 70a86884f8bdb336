// The context menu's six commands: their offsets, item texts and the command lines they hand to the
// desktop program. Pure text rules; they touch neither the file system nor the registry.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kivshell {

// A menu item's id is idCmdFirst + its offset.
enum class MenuCommand : unsigned {
    Open = 0,
    ExtractHere = 1,
    ExtractToFolder = 2,
    QuickKiv = 3,
    QuickZip = 4,
    Compress = 5,
};

// The highest offset plus one: what QueryContextMenu reports, and how many ids it needs.
inline constexpr unsigned kMenuCommandCount = 6;

// True when the text from the path's last '.' to its end, lower-cased, is one of the 13 archive
// extensions (".kiv" ... ".alz").
bool isArchiveExtension(std::wstring_view path);

// The text after the last backslash, cut before its last '.' unless that '.' is its first
// character; possibly empty.
std::wstring displayStem(std::wstring_view path);

// One command-line word by the standard Windows rules (as CommandLineToArgvW and the C runtime read
// them back): always between double quotes, the backslashes before a quote or the closing quote
// doubled, a quote written as \".
std::wstring quoteArgument(std::wstring_view word);

// Every path quoted by quoteArgument, separated by one blank.
std::wstring quotePaths(const std::vector<std::wstring>& paths);

// The item text of a command; stem is displayStem of the first selected path.
std::wstring menuItemText(MenuCommand command, std::wstring_view stem);

// What follows the desktop program's quoted path on its command line: the option and the quoted
// paths, or for Open the first path alone. paths must not be empty.
std::wstring commandArguments(MenuCommand command, const std::vector<std::wstring>& paths);

}  // namespace kivshell
