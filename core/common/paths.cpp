#include "common/paths.h"

#include <algorithm>
#include <cstdint>

#include "common/utf8.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace kiv {
namespace {

template <typename Char>
bool isSeparator(Char c) {
    return c == Char('/') || c == Char('\\');
}

template <typename Char>
bool isAsciiLetter(Char c) {
    return (c >= Char('a') && c <= Char('z')) || (c >= Char('A') && c <= Char('Z'));
}

// Windows holds a name as an ordinary file only when no element is a device ("NUL", "con.txt"),
// names a stream ("notes.txt:hidden"), holds a character its file systems refuse, or ends in a dot
// or a space (which Windows drops, so that the file created is not the one that was checked).
constexpr bool kWindowsNames =
#ifdef _WIN32
    true;
#else
    false;
#endif

template <typename Char>
Char asciiUpper(Char c) {
    return c >= Char('a') && c <= Char('z') ? Char(c - 'a' + 'A') : c;
}

// Whether text is word, letters compared without regard to case.
template <typename Char>
bool isWord(std::basic_string_view<Char> text, std::string_view word) {
    if (text.size() != word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (asciiUpper(text[i]) != Char(word[i])) {
            return false;
        }
    }
    return true;
}

template <typename Char>
bool isDeviceName(std::basic_string_view<Char> element) {
    // The device is what stands before the first dot, spaces after it ignored: "nul .txt" too.
    auto stem = element.substr(0, std::min(element.find(Char('.')), element.size()));
    while (!stem.empty() && stem.back() == Char(' ')) {
        stem.remove_suffix(1);
    }
    if (isWord(stem, "CON") || isWord(stem, "PRN") || isWord(stem, "AUX") || isWord(stem, "NUL")) {
        return true;
    }
    if (stem.size() != 4 || !(isWord(stem.substr(0, 3), "COM") || isWord(stem.substr(0, 3), "LPT"))) {
        return false;
    }
    // Windows counts the superscript digits one to three as digits here too.
    const auto digit = static_cast<std::uint32_t>(stem[3]);
    return (digit >= '1' && digit <= '9') ||
           (sizeof(Char) > 1 && (digit == 0xB9 || digit == 0xB2 || digit == 0xB3));
}

template <typename Char>
bool isWindowsSafeElement(std::basic_string_view<Char> element) {
    if (element.empty()) {
        return true;  // a trailing separator
    }
    for (const Char c : element) {
        if (static_cast<std::uint32_t>(c) < 0x20 || c == Char('<') || c == Char('>') || c == Char(':') ||
            c == Char('"') || c == Char('|') || c == Char('?') || c == Char('*')) {
            return false;
        }
    }
    if (element.back() == Char('.') || element.back() == Char(' ')) {
        return false;
    }
    return !isDeviceName(element);
}

template <typename Char>
bool isSafeRelative(std::basic_string_view<Char> s) {
    if (s.empty()) {
        return false;
    }
    // The system would cut the name at a NUL, so what is checked would not be what is created.
    if (s.find(Char(0)) != std::basic_string_view<Char>::npos) {
        return false;
    }
    // A drive ("c:", with or without a separator after it) and any root ("/x", "\x", "\\server")
    // anchor the name outside the destination.
    if (s.size() >= 2 && isAsciiLetter(s[0]) && s[1] == Char(':')) {
        return false;
    }
    if (isSeparator(s[0])) {
        return false;
    }
    std::size_t start = 0;
    while (start <= s.size()) {
        const auto end =
            std::find_if(s.begin() + static_cast<std::ptrdiff_t>(start), s.end(), isSeparator<Char>);
        const auto element = s.substr(start, static_cast<std::size_t>(end - s.begin()) - start);
        if (element.size() == 1 && element[0] == Char('.')) {
            return false;
        }
        if (element.size() == 2 && element[0] == Char('.') && element[1] == Char('.')) {
            return false;
        }
        if (kWindowsNames && !isWindowsSafeElement(element)) {
            return false;
        }
        if (end == s.end()) {
            break;
        }
        start = static_cast<std::size_t>(end - s.begin()) + 1;
    }
    return true;
}

}  // namespace

std::filesystem::path pathFromUtf8(std::string_view utf8) {
#ifdef _WIN32
    return std::filesystem::path(utf8ToWide(utf8));
#else
    checkUtf8(utf8);
    return std::filesystem::path(std::string(utf8));
#endif
}

std::string toUtf8Generic(const std::filesystem::path& path) {
#ifdef _WIN32
    std::string text = wideToUtf8(path.native());
#else
    std::string text = path.native();
#endif
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

bool sameFileName(const std::filesystem::path::string_type& a, const std::filesystem::path::string_type& b) {
#ifdef _WIN32
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                TRUE) == CSTR_EQUAL;
#else
    return a == b;
#endif
}

bool isSafeRelativePath(const std::filesystem::path& path) {
    using Char = std::filesystem::path::value_type;
    return isSafeRelative(std::basic_string_view<Char>(path.native()));
}

}  // namespace kiv
