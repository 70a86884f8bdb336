/*
 * Converts text between UTF-8 and the engine's UTF-16 units, and reads typed values out of
 * property variants. Where wchar_t holds 32 bits, a character beyond the basic plane is split into
 * two units on the way to the engine and joined again on the way back; elsewhere the shared UTF-8
 * conversions do the whole job. The variant's readers answer a type they do not handle with an
 * empty result instead of converting it, and string lengths come from the allocator's byte count.
 */
#include "engine/strings.h"

#include <cstring>
#include <new>
#include <utility>

#include "common/utf8.h"

namespace kiv::engine {

namespace {

constexpr char32_t kHighSurrogate = 0xD800;
constexpr char32_t kLowSurrogate = 0xDC00;
constexpr char32_t kFirstBeyondBasicPlane = 0x10000;

bool isHighSurrogate(char32_t unit) {
    return unit >= kHighSurrogate && unit < kLowSurrogate;
}
bool isLowSurrogate(char32_t unit) {
    return unit >= kLowSurrogate && unit <= 0xDFFF;
}

}  // namespace

std::wstring toEngineWide(std::string_view utf8) {
    std::wstring wide = utf8ToWide(utf8);
    if constexpr (sizeof(wchar_t) == 4) {
        std::wstring units;
        units.reserve(wide.size());
        for (const wchar_t c : wide) {
            const auto cp = static_cast<char32_t>(c);
            if (cp >= kFirstBeyondBasicPlane) {
                // U+1F600 less 0x10000 is 0xF600: its upper bits, 0x3D, give 0xD83D and its lower
                // ten bits, 0x200, give 0xDE00.
                units += static_cast<wchar_t>(kHighSurrogate + ((cp - kFirstBeyondBasicPlane) >> 10));
                units += static_cast<wchar_t>(kLowSurrogate + ((cp - kFirstBeyondBasicPlane) & 0x3FF));
            } else {
                units += c;
            }
        }
        wide = std::move(units);
    }
    return wide;
}

std::string fromEngineWide(std::wstring_view units) {
    if constexpr (sizeof(wchar_t) == 4) {
        std::wstring wide;
        wide.reserve(units.size());
        for (std::size_t i = 0; i < units.size(); ++i) {
            const auto unit = static_cast<char32_t>(units[i]);
            // The bound is tested before the next unit is read, so a high surrogate at the very
            // end falls to the other branch.
            if (isHighSurrogate(unit) && i + 1 < units.size() &&
                isLowSurrogate(static_cast<char32_t>(units[i + 1]))) {
                // Advancing i here uses up the low half; otherwise the next round would see it as
                // a lone surrogate.
                const auto low = static_cast<char32_t>(units[++i]);
                wide += static_cast<wchar_t>(kFirstBeyondBasicPlane + ((unit - kHighSurrogate) << 10) +
                                             (low - kLowSurrogate));
            } else {
                wide += units[i];  // a lone surrogate stays, and the conversion refuses it
            }
        }
        return wideToUtf8(wide);
    }
    return wideToUtf8(units);
}

BSTR StringAllocator::allocate(std::string_view utf8) const {
    const std::wstring wide = toEngineWide(utf8);
    BSTR text = allocate_(wide.c_str());
    if (text == nullptr) {
        throw std::bad_alloc();
    }
    return text;
}

void Variant::clear() {
    if (value_.vt == kVtBstr && value_.value.bstr != nullptr) {
        strings_.free(value_.value.bstr);
    }
    // The reset keeps a second clear, such as the destructor's after an explicit one, from freeing
    // the string twice.
    value_ = PropVariant{};
}

std::optional<std::uint64_t> Variant::unsignedValue() const {
    switch (value_.vt) {
        case kVtUi1:
            return static_cast<std::uint8_t>(value_.value.uint32);
        case kVtUi2:
            return static_cast<std::uint16_t>(value_.value.uint32);
        case kVtUi4:
            return value_.value.uint32;
        case kVtUi8:
            return value_.value.uint64;
        default:
            return std::nullopt;
    }
}

std::optional<std::string> Variant::text() const {
    if (value_.vt != kVtBstr) {
        return std::nullopt;
    }
    if (value_.value.bstr == nullptr) {
        // A null BSTR counts as an empty string, not as a missing value.
        return std::string();
    }
    // The allocator counts bytes: 12 bytes are 3 units where wchar_t takes 4. A zero unit inside
    // the text does not end it.
    const std::size_t length = strings_.byteLength(value_.value.bstr) / sizeof(wchar_t);
    return fromEngineWide(std::wstring_view(value_.value.bstr, length));
}

std::vector<std::uint8_t> Variant::bytes() const {
    if (value_.vt != kVtBstr || value_.value.bstr == nullptr) {
        return {};
    }
    std::vector<std::uint8_t> bytes(strings_.byteLength(value_.value.bstr));
    std::memcpy(bytes.data(), value_.value.bstr, bytes.size());
    return bytes;
}

std::optional<std::uint64_t> Variant::fileTime() const {
    if (value_.vt != kVtFileTime) {
        return std::nullopt;
    }
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    return (static_cast<std::uint64_t>(value_.value.fileTime.high) << 32) | value_.value.fileTime.low;
}

}  // namespace kiv::engine
