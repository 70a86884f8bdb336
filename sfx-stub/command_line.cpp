/*
 * Finds the switches by plain text search, without splitting the line into arguments, so a folder
 * with spaces needs no quotes.
 */
#include "command_line.h"

namespace kiv::stub {

bool isSilentCommandLine(std::wstring_view commandLine) {
    return commandLine.size() >= 2 && commandLine.find(L"/S") != std::wstring_view::npos;
}

std::wstring silentFolderText(std::wstring_view commandLine) {
    constexpr std::wstring_view kSwitch = L"/D=";
    const std::size_t at = commandLine.size() >= 3 ? commandLine.find(kSwitch) : std::wstring_view::npos;
    if (at == std::wstring_view::npos) {
        return {};
    }
    std::wstring_view folder = commandLine.substr(at + kSwitch.size());
    // Trailing characters go first, then the opening quote: `/D="C:\My Tool" ` gives `C:\My Tool`,
    // and a lone quote gives nothing.
    while (!folder.empty() && (folder.back() == L' ' || folder.back() == L'"' || folder.back() == L'\t')) {
        folder.remove_suffix(1);
    }
    if (!folder.empty() && folder.front() == L'"') {
        folder.remove_prefix(1);
    }
    return std::wstring(folder);
}

}  // namespace kiv::stub
