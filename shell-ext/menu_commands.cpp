#include "menu_commands.h"

#include <array>
#include <cwctype>

#include "common/shell_contract.h"
#include "contract_text.h"

namespace kivshell {

namespace {

// A '&' in a menu text marks the next character as the item's access key; a file name's own '&'
// must show as itself.
std::wstring menuLiteral(std::wstring_view text) {
    // Doubling is the menu's own escape: R&D becomes R&&D, which is drawn as R&D.
    std::wstring out;
    out.reserve(text.size());
    for (const wchar_t c : text) {
        if (c == L'&') {
            out += L'&';
        }
        out += c;
    }
    return out;
}

// An option of the desktop program followed by the quoted paths.
std::wstring withPaths(std::string_view option, const std::vector<std::wstring>& paths) {
    return widen(option) + L' ' + quotePaths(paths);
}

// Only the stem is escaped; the suffix goes in as it is, so it must hold no ampersand. Stem R&D
// with suffix .zip gives "R&&D.zip", double quotes included.
std::wstring quotedName(std::wstring_view stem, std::wstring_view suffix) {
    std::wstring out = L"\"";
    out += menuLiteral(stem);
    out += suffix;
    out += L'"';
    return out;
}

}  // namespace

bool isArchiveExtension(std::wstring_view path) {
    const std::size_t dot = path.rfind(L'.');
    if (dot == std::wstring_view::npos) {
        return false;
    }
    std::wstring extension(path.substr(dot + 1));
    for (wchar_t& c : extension) {
        c = static_cast<wchar_t>(std::towlower(c));
    }
    for (const std::string_view known : kiv::shell_contract::kArchiveExtensions) {
        if (equalsAscii(extension, known)) {
            return true;
        }
    }
    return false;
}

std::wstring displayStem(std::wstring_view path) {
    const std::size_t slash = path.rfind(L'\\');
    std::wstring_view name = slash == std::wstring_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind(L'.');
    // a.tar.gz becomes a.tar, while .profile stays whole, since cutting at position 0 would leave
    // nothing to show.
    if (dot != std::wstring_view::npos && dot != 0) {
        name = name.substr(0, dot);
    }
    return std::wstring(name);
}

std::wstring quoteArgument(std::wstring_view word) {
    std::wstring out = L"\"";
    // Length of the backslash run read but not yet written; how it is written depends on the
    // character that follows. One backslash before a quote comes out as 1 * 2 + 1 = 3 backslashes
    // and the quote.
    std::size_t backslashes = 0;
    for (const wchar_t c : word) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count as escapes only right before a quote.
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    out += L'"';
    return out;
}

std::wstring quotePaths(const std::vector<std::wstring>& paths) {
    std::wstring out;
    for (const std::wstring& path : paths) {
        // An empty path still yields two quotes, so out is empty only before the first path.
        if (!out.empty()) {
            out += L' ';
        }
        out += quoteArgument(path);
    }
    return out;
}

std::wstring menuItemText(MenuCommand command, std::wstring_view stem) {
    switch (command) {
        case MenuCommand::Open:
            return L"키브렌으로 열기(&O)";
        case MenuCommand::ExtractHere:
            return L"여기에 풀기(&X)";
        case MenuCommand::ExtractToFolder:
            return quotedName(stem, L"\\") + L"에 풀기(&E)";
        // The Korean particle after the name depends on the suffix's last sound, hence a different
        // ending here than for .zip; a new format needs its own wording.
        case MenuCommand::QuickKiv:
            return quotedName(stem, L".kiv") + L"로 압축하기(&B)";
        case MenuCommand::QuickZip:
            return quotedName(stem, L".zip") + L"으로 압축하기(&Q)";
        case MenuCommand::Compress:
            return L"키브렌으로 압축하기(&L)...";
    }
    return {};
}

std::wstring commandArguments(MenuCommand command, const std::vector<std::wstring>& paths) {
    switch (command) {
        case MenuCommand::Open:
            return quoteArgument(paths.front());
        case MenuCommand::ExtractHere:
            return withPaths(kiv::shell_contract::kExtractHereOption, paths);
        case MenuCommand::ExtractToFolder:
            return withPaths(kiv::shell_contract::kExtractToFolderOption, paths);
        case MenuCommand::QuickKiv:
            return withPaths(kiv::shell_contract::kQuickKivOption, paths);
        case MenuCommand::QuickZip:
            return withPaths(kiv::shell_contract::kQuickZipOption, paths);
        case MenuCommand::Compress:
            return withPaths(kiv::shell_contract::kCompressOption, paths);
    }
    return {};
}

}  // namespace kivshell
