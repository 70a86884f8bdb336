// The shared contract's ASCII words in the wide form the Windows API takes: joined into registry key
// names at compile time, widened at run time, compared without building a string.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kivshell {

// Joins narrow or wide literals into one wide, zero-terminated array at compile time, so that key
// names need no memory when they are used. The narrow parts must be ASCII.
template <typename... Char, std::size_t... N>
constexpr auto join(const Char (&... parts)[N]) {
    std::array<wchar_t, (N + ...) - sizeof...(N) + 1> out = {};
    std::size_t at = 0;
    const auto append = [&](const auto* part, std::size_t size) {
        for (std::size_t i = 0; i + 1 < size; ++i) {
            out[at++] = static_cast<wchar_t>(part[i]);
        }
    };
    (append(parts, N), ...);
    return out;
}

inline std::wstring widen(std::string_view ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

inline bool equalsAscii(std::wstring_view wide, std::string_view ascii) {
    if (wide.size() != ascii.size()) {
        return false;
    }
    for (std::size_t i = 0; i < wide.size(); ++i) {
        if (wide[i] != static_cast<wchar_t>(ascii[i])) {
            return false;
        }
    }
    return true;
}

inline bool startsWithAscii(std::wstring_view wide, std::string_view ascii) {
    return wide.size() >= ascii.size() && equalsAscii(wide.substr(0, ascii.size()), ascii);
}

}  // namespace kivshell
