#include "common/paths.h"

#include <algorithm>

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
