// Strict conversions between UTF-8 and the platform's wide characters. Malformed input raises
// std::system_error (errc::illegal_byte_sequence) instead of being replaced.
#pragma once

#include <string>
#include <string_view>

namespace kiv {

std::wstring utf8ToWide(std::string_view utf8);
std::string wideToUtf8(std::wstring_view wide);

// Throws std::system_error unless the bytes are well-formed UTF-8.
void checkUtf8(std::string_view utf8);

// Appends the UTF-8 form of one code point (U+0000 ... U+10FFFF, no surrogates).
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace kiv
