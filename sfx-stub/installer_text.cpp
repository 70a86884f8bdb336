#include "installer_text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdlib>
#endif

#include <climits>

namespace kiv::stub {

#ifdef _WIN32

std::wstring toWide(std::string_view utf8) {
    if (utf8.empty() || utf8.size() > INT_MAX) {
        return {};
    }
    const int size = static_cast<int>(utf8.size());
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    if (n <= 0) {
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), n);
    return wide;
}

std::string toUtf8(std::wstring_view wide) {
    if (wide.empty() || wide.size() > INT_MAX) {
        return {};
    }
    const int size = static_cast<int>(wide.size());
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (n <= 0) {
        return {};
    }
    std::string utf8(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), n, nullptr, nullptr);
    return utf8;
}

std::wstring expandEnvironment(std::wstring_view text) {
    const std::wstring input(text);
    std::wstring buffer(2048, L'\0');
    while (true) {
        const DWORD need =
            ExpandEnvironmentStringsW(input.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (need == 0) {
            return input;
        }
        if (need <= buffer.size()) {
            buffer.resize(need - 1);  // the count includes the terminator
            return buffer;
        }
        buffer.assign(need, L'\0');
    }
}

#else

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// One code point from the start of text; `used` bytes taken (at least 1). Malformed sequences,
// overlong forms, surrogates and values past U+10FFFF give U+FFFD for their leading byte.
char32_t decodeOne(std::string_view text, std::size_t& used) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    used = 1;
    if (lead < 0x80) {
        return lead;
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return kReplacement;
    }
    if (text.size() < length) {
        return kReplacement;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return kReplacement;
        }
        value = (value << 6) | (byte(i) & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return kReplacement;
    }
    used = length;
    return value;
}

}  // namespace

std::wstring toWide(std::string_view utf8) {
    std::wstring wide;
    while (!utf8.empty()) {
        std::size_t used = 0;
        wide += static_cast<wchar_t>(decodeOne(utf8, used));
        utf8.remove_prefix(used);
    }
    return wide;
}

std::string toUtf8(std::wstring_view wide) {
    std::string utf8;
    for (const wchar_t c : wide) {
        auto cp = static_cast<char32_t>(c);
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            cp = kReplacement;
        }
        if (cp < 0x80) {
            utf8 += static_cast<char>(cp);
        } else if (cp < 0x800) {
            utf8 += static_cast<char>(0xC0 | (cp >> 6));
            utf8 += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            utf8 += static_cast<char>(0xE0 | (cp >> 12));
            utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | (cp >> 18));
            utf8 += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return utf8;
}

std::wstring expandEnvironment(std::wstring_view text) {
    std::wstring out;
    while (!text.empty()) {
        const std::size_t open = text.find(L'%');
        const std::size_t close = open == std::wstring_view::npos ? open : text.find(L'%', open + 1);
        if (close == std::wstring_view::npos) {
            out += text;
            break;
        }
        out += text.substr(0, open);
        const std::wstring_view name = text.substr(open + 1, close - open - 1);
        const char* value = name.empty() ? nullptr : std::getenv(toUtf8(name).c_str());
        if (value != nullptr) {
            out += toWide(value);
            text.remove_prefix(close + 1);
        } else {
            // An unknown reference stays, and its closing sign may open the next one.
            out += text.substr(open, close - open);
            text.remove_prefix(close);
        }
    }
    return out;
}

#endif

}  // namespace kiv::stub
