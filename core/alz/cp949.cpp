/*
 * Converts text between code page 949 and UTF-8, with the Windows conversion calls on one platform
 * and iconv on the others. Pure ASCII text is returned as it is, so only text with a byte of 0x80
 * or above reaches the system. On Windows the text goes through UTF-16 and an empty result signals
 * failure; elsewhere a Converter lives for one call and substitutes each sequence it cannot
 * convert. If the system cannot convert at all, names fall back to replacement characters and
 * passwords keep their UTF-8 bytes.
 */
#include "alz/cp949.h"

#include <climits>
#include <system_error>

#include "common/utf8.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>

#include <cerrno>
#endif

namespace kiv {
namespace {

constexpr char kReplacementUtf8[] = "\xEF\xBF\xBD";

// Used only when the system cannot convert at all: every non-ASCII byte becomes a replacement
// character, so that the result is still UTF-8.
std::string bytesAsUtf8(const std::string& bytes) {
    std::string out;
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) < 0x80) {
            out += c;
        } else {
            out += kReplacementUtf8;
        }
    }
    return out;
}

#ifdef _WIN32

constexpr unsigned kCodePage949 = 949;

// The first call measures and the second fills, so both must get the same arguments. Flags of 0
// let the call go on past invalid bytes instead of failing. An empty result means failure, or
// input too long for the int lengths of the Windows call.
std::wstring toWide(unsigned codePage, const std::string& in) {
    if (in.size() > INT_MAX) {
        return {};
    }
    const int inLength = static_cast<int>(in.size());
    const int length = MultiByteToWideChar(codePage, 0, in.data(), inLength, nullptr, 0);
    if (length <= 0) {
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, in.data(), inLength, wide.data(), length);
    return wide;
}

std::string fromWide(unsigned codePage, const std::wstring& wide) {
    // The cast holds because the string comes from toWide, whose length was itself an int.
    const int inLength = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(codePage, 0, wide.data(), inLength, nullptr, 0, nullptr, nullptr);
    if (length <= 0) {
        return {};
    }
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), inLength, out.data(), length, nullptr, nullptr);
    return out;
}

#else

// Owns one iconv handle, so copying is barred: two owners would close it twice. Check usable()
// before convert, since opening fails where the library lacks the code page.
class Converter {
  public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Converter() {
        if (usable()) {
            iconv_close(handle_);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool usable() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    // Converts all of in; skip(p, left) tells how many input bytes an unconvertible sequence at p
    // spans, and replacement is written in its place.
    template <typename Skip>
    std::string convert(const std::string& in, const char* replacement, Skip skip) {
        std::string out;
        char buffer[1024];
        char* input = const_cast<char*>(in.data());
        std::size_t inputLeft = in.size();
        // Each round converts up to one buffer; iconv itself advances input and lowers inputLeft,
        // so the next round resumes where this one stopped.
        while (inputLeft > 0) {
            char* output = buffer;
            std::size_t outputLeft = sizeof buffer;
            const std::size_t result = iconv(handle_, &input, &inputLeft, &output, &outputLeft);
            // Saved at once, because the append below may allocate and change errno.
            const int error = errno;
            // Output produced before an error is kept, so the replacement lands right after the
            // last good character.
            out.append(buffer, static_cast<std::size_t>(output - buffer));
            // Success means the input is used up and the loop ends; E2BIG only means the buffer is
            // full, and the next round empties the rest into it.
            if (result != static_cast<std::size_t>(-1) || error == E2BIG) {
                continue;
            }
            // EILSEQ or EINVAL (a sequence cut off by the end of the input).
            out += replacement;
            // A sequence cut off by the end has no more bytes to come, so the whole remainder is
            // dropped for one replacement.
            const std::size_t n = error == EINVAL ? inputLeft : skip(input, inputLeft);
            input += n;
            inputLeft -= n;
            // Puts the converter back in its initial state, so that the bytes after the skipped
            // ones are read afresh.
            iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

  private:
    iconv_t handle_;
};

// The length of the well-formed UTF-8 sequence at p, or 1 when there is none.
std::size_t utf8SequenceLength(const char* p, std::size_t left) {
    const auto lead = static_cast<unsigned char>(*p);
    // The lead byte alone gives the expected length: F0 9F 98 80 starts with 0xF0 and gives 4, so
    // an emoji becomes one '?' rather than four. A stray continuation byte such as 0x80 gives 1.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length == 1 || length > left) {
        return 1;
    }
    try {
        checkUtf8(std::string_view(p, length));
        return length;
    } catch (const std::system_error&) {
        return 1;
    }
}

#endif

bool isAscii(const std::string& text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string cp949ToUtf8(const std::string& cp949) {
    if (isAscii(cp949)) {
        return cp949;  // the same bytes in both; spares opening a converter for most names
    }
#ifdef _WIN32
    const std::wstring wide = toWide(kCodePage949, cp949);
    // Empty can only mean failure here, since an empty name counts as ASCII and has already been
    // returned.
    const std::string utf8 = wide.empty() ? std::string() : fromWide(CP_UTF8, wide);
    return utf8.empty() ? bytesAsUtf8(cp949) : utf8;
#else
    Converter converter("UTF-8", "CP949");
    if (!converter.usable()) {
        return bytesAsUtf8(cp949);
    }
    // Skipping a single byte lets decoding pick up again at the very next one, so a bad byte costs
    // as little of the name as possible.
    return converter.convert(cp949, kReplacementUtf8,
                             [](const char*, std::size_t) { return std::size_t{1}; });
#endif
}

std::string utf8ToCp949(const std::string& utf8) {
    if (isAscii(utf8)) {
        return utf8;
    }
#ifdef _WIN32
    const std::wstring wide = toWide(CP_UTF8, utf8);
    const std::string cp949 = wide.empty() ? std::string() : fromWide(kCodePage949, wide);
    return cp949.empty() ? utf8 : cp949;
#else
    Converter converter("CP949", "UTF-8");
    if (!converter.usable()) {
        return utf8;
    }
    return converter.convert(utf8, "?", utf8SequenceLength);
#endif
}

}  // namespace kiv
