/*
 * Converts text one code point at a time and validates it on the way. decodeUtf8 reports bad bytes
 * as an empty result, which decodeOne turns into the exception that leaves checkUtf8 and
 * utf8ToWide. In the other direction wideToUtf8 joins or rejects surrogates itself before handing
 * the code point to appendUtf8. The size of wchar_t selects UTF-16 or one unit per code point at
 * compile time.
 */
#include "common/utf8.h"

#include <system_error>

namespace kiv {
namespace {

[[noreturn]] void malformed(const char* what) {
    throw std::system_error(std::make_error_code(std::errc::illegal_byte_sequence), what);
}

char32_t decodeOne(std::string_view s, std::size_t& pos) {
    const std::optional<char32_t> cp = decodeUtf8(s, pos);
    if (!cp) {
        malformed("malformed UTF-8");
    }
    return *cp;
}

}  // namespace

// Rejects overlong forms, surrogates and values above U+10FFFF, as the standard's definition of
// well-formed UTF-8 demands.
std::optional<char32_t> decodeUtf8(std::string_view s, std::size_t& pos) {
    const std::size_t start = pos++;  // past the first byte, also when the sequence is broken
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[start + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return lead;
    }
    std::size_t length;
    char32_t value;
    // The smallest value that needs this length; C0 80 would decode to 0, which is below 0x80, and
    // is refused as overlong.
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    // Since start lies inside s, the subtraction cannot wrap.
    if (s.size() - start < length) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return std::nullopt;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (byte(i) & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return std::nullopt;
    }
    // Reached only by a valid sequence; each failure above leaves pos one byte past start, so a
    // caller can resume there.
    pos = start + length;
    return value;
}

// Does not check cp, so callers must pass a valid code point.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void checkUtf8(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        decodeOne(utf8, pos);
    }
}

std::wstring utf8ToWide(std::string_view utf8) {
    std::wstring out;
    // Enough for any input, as even a four-byte sequence yields at most two wide units.
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t cp = decodeOne(utf8, pos);
        if constexpr (sizeof(wchar_t) == 2) {
            if (cp >= 0x10000) {
                // U+1F600 gives v = 0xF600, split into the pair D83D DE00.
                const char32_t v = cp - 0x10000;
                out += static_cast<wchar_t>(0xD800 + (v >> 10));
                out += static_cast<wchar_t>(0xDC00 + (v & 0x3FF));
                continue;
            }
        }
        out += static_cast<wchar_t>(cp);
    }
    return out;
}

std::string wideToUtf8(std::wstring_view wide) {
    std::string out;
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        char32_t cp = static_cast<char32_t>(wide[i]);
        if constexpr (sizeof(wchar_t) == 2) {
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                if (i + 1 >= wide.size()) {
                    malformed("lone UTF-16 high surrogate");
                }
                const char32_t low = static_cast<char32_t>(wide[i + 1]);
                if (low < 0xDC00 || low > 0xDFFF) {
                    malformed("lone UTF-16 high surrogate");
                }
                // The reverse of the split in utf8ToWide: D83D DE00 gives 0x10000 + 0xF400 + 0x200
                // = 0x1F600.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                // Steps over the low half, which the next round would otherwise reject as lone.
                ++i;
            } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                malformed("lone UTF-16 low surrogate");
            }
        } else if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            malformed("invalid wide character");
        }
        appendUtf8(out, cp);
    }
    return out;
}

}  // namespace kiv
