// What the desktop program and the Explorer extension agree on: the archive extensions, the ProgID
// prefix, the verb and handler keys the program writes under Software\Classes and the extension reads
// back, and the option words of the program's command line that both the verbs and the extension's menu
// items pass. One list, so the two sides cannot drift apart. Plain ASCII, so each side takes it in its
// own character type.
#pragma once

#include <array>
#include <string_view>

namespace kiv::shell_contract {

// The archive extensions the program offers to open, lower case, without the dot, in the order the
// association dialog shows them.
inline constexpr std::array<std::string_view, 13> kArchiveExtensions = {
    "kiv", "zip", "7z", "rar", "tar", "gz", "bz2", "xz", "iso", "cab", "wim", "001", "alz"};

// The program's ProgID of an extension is this prefix followed by the extension ("Kivrel.zip").
inline constexpr char kProgIdPrefix[] = "Kivrel.";

// Command-line options of the desktop program, each followed by the quoted paths.
inline constexpr char kExtractHereOption[] = "--extract-here";
inline constexpr char kExtractToFolderOption[] = "--extract-to-folder";
inline constexpr char kQuickKivOption[] = "--quick-kiv";
inline constexpr char kQuickZipOption[] = "--quick-zip";
inline constexpr char kCompressOption[] = "--compress";

// Verb keys under <ProgID>\shell (the archive verbs) and under *\shell and Directory\shell (the verbs
// for every file and folder). While kCompressVerb exists for every file, the extension adds no items.
inline constexpr char kExtractHereVerb[] = "Kivrel.ExtractHere";
inline constexpr char kExtractToVerb[] = "Kivrel.ExtractTo";
inline constexpr char kCompressVerb[] = "Kivrel.Compress";
inline constexpr char kQuickKivVerb[] = "Kivrel.QuickKiv";
inline constexpr char kQuickZipVerb[] = "Kivrel.QuickZip";

// The extension's key under *\shellex\ContextMenuHandlers and Directory\shellex\ContextMenuHandlers.
inline constexpr char kContextMenuHandler[] = "Kivrel";

}  // namespace kiv::shell_contract
