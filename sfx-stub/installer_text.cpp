/*
 * Converts text between UTF-8 and wide characters and expands %NAME% references, with one set of
 * bodies for Windows and one for other platforms. The Windows conversions call the system twice,
 * first for the length and then for the text; the portable ones build their result as they read.
 * Failures are not reported to the caller.
 */
#include "installer_text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdlib>

#include "common/utf8.h"
#endif

#include <climits>

namespace kiv::stub {

#ifdef _WIN32

std::wstring toWide(std::string_view utf8) {
    // The system call takes an int length and treats 0 as an error, so both cases are settled
    // before the cast.
    if (utf8.empty() || utf8.size() > INT_MAX) {
        return {};
    }
    const int size = static_cast<int>(utf8.size());
    // Flags of 0 let invalid bytes become U+FFFD; MB_ERR_INVALID_CHARS would lose the whole text
    // instead. With an explicit length, n counts no terminator.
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
    // The call needs a terminated string, which a view does not promise.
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
        // A result that needs 3000 characters does not fit in 2048, so the buffer grows to 3000
        // and the call is repeated.
        buffer.assign(need, L'\0');
    }
}

#else

namespace {

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

std::wstring toWide(std::string_view utf8) {
    std::wstring wide;
    for (std::size_t pos = 0; pos < utf8.size();) {
        // The loop has no step of its own: decodeUtf8 has to move pos forward.
        wide += static_cast<wchar_t>(decodeUtf8(utf8, pos).value_or(kReplacement));
    }
    return wide;
}

std::string toUtf8(std::wstring_view wide) {
    std::string utf8;
    for (const wchar_t c : wide) {
        const auto cp = static_cast<char32_t>(c);
        appendUtf8(utf8, cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) ? kReplacement : cp);
    }
    return utf8;
}

std::wstring expandEnvironment(std::wstring_view text) {
    std::wstring out;
    while (!text.empty()) {
        const std::size_t open = text.find(L'%');
        // Without an opening sign, close becomes npos as well, so one test covers both cases.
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
            // With A unset and B set to "x", "%A%B%" first yields "%A", then reads "%B%" and ends
            // as "%Ax".
            text.remove_prefix(close);
        }
    }
    return out;
}

#endif

}  // namespace kiv::stub
