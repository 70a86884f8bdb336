// The forms of the paths an installer names, as Windows reads them: the install folder and the
// programs inside it. Shared by the builder (UTF-8 settings) and the installer stub (wide text),
// so both refuse the same folders.
#pragma once

#include <algorithm>
#include <string_view>

namespace kiv {
namespace installer_paths {

template <typename Char>
constexpr bool isSeparator(Char c) {
    return c == Char('\\') || c == Char('/');
}

template <typename Char>
constexpr bool isDriveLetter(Char c) {
    return (c >= Char('A') && c <= Char('Z')) || (c >= Char('a') && c <= Char('z'));
}

template <typename Char>
constexpr bool isAbsolute(std::basic_string_view<Char> path) {
    if (path.size() >= 3 && isDriveLetter(path[0]) && path[1] == Char(':') && isSeparator(path[2])) {
        return true;
    }
    // "\\server\share" or "\\?\C:\...": two separators and a name after them.
    return path.size() >= 3 && isSeparator(path[0]) && isSeparator(path[1]) && !isSeparator(path[2]);
}

template <typename Char>
constexpr bool startsWithReference(std::basic_string_view<Char> path) {
    if (path.size() < 3 || path[0] != Char('%')) {
        return false;
    }
    const auto close = path.find(Char('%'), 1);
    return close != std::basic_string_view<Char>::npos && close > 1;
}

}  // namespace installer_paths

// "X:\..." or "X:/..." with a drive letter, or a UNC or device path ("\\server\share\...",
// "\\?\..."). A root-relative "\folder" or a drive-relative "C:folder" is not absolute.
constexpr bool isAbsoluteWindowsPath(std::string_view path) {
    return installer_paths::isAbsolute(path);
}
constexpr bool isAbsoluteWindowsPath(std::wstring_view path) {
    return installer_paths::isAbsolute(path);
}

// A default install folder that can work: absolute, or starting with a %VARIABLE% reference that
// the installer expands (and checks again) on the user's machine.
constexpr bool isUsableDefaultInstallFolder(std::string_view folder) {
    return isAbsoluteWindowsPath(folder) || installer_paths::startsWithReference(folder);
}

// A path that stays inside the folder it is taken from: not empty, no drive, root, stream or
// "."/".." part, no empty part, and none of the characters Windows refuses in names (a '"' would
// also break the quoted command line that starts the program).
constexpr bool isPathInsideFolder(std::string_view path) {
    if (path.empty()) {
        return false;
    }
    constexpr std::string_view kRefused = ":*?\"<>|";
    const bool badCharacter = std::any_of(path.begin(), path.end(), [&](char c) {
        return static_cast<unsigned char>(c) < 0x20 || kRefused.find(c) != std::string_view::npos;
    });
    if (badCharacter) {
        return false;
    }
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !installer_paths::isSeparator(path[end])) {
            ++end;
        }
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace kiv
