// Strict conversions between UTF-8 and the platform's wide characters. Malformed input raises
// std::system_error (errc::illegal_byte_sequence) instead of being replaced.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kiv {

std::wstring utf8ToWide(std::string_view utf8);
std::string wideToUtf8(std::wstring_view wide);

// Throws std::system_error unless the bytes are well-formed UTF-8.
void checkUtf8(std::string_view utf8);

// The code point that starts at pos, with pos moved past it. Nothing, and pos moved past the first
// byte only, where the bytes there are not well-formed UTF-8: a broken or cut-off sequence, an
// overlong form, a surrogate or a value above U+10FFFF. pos must lie inside s.
std::optional<char32_t> decodeUtf8(std::string_view s, std::size_t& pos);

// Appends the UTF-8 form of one code point (U+0000 ... U+10FFFF, no surrogates).
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace kiv
