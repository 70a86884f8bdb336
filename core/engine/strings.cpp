#include "engine/strings.h"

#include <cstring>
#include <new>

#include "common/utf8.h"

namespace kiv::engine {

BSTR StringAllocator::allocate(std::string_view utf8) const {
    const std::wstring wide = utf8ToWide(utf8);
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
        return std::string();
    }
    const std::size_t length = strings_.byteLength(value_.value.bstr) / sizeof(wchar_t);
    return wideToUtf8(std::wstring_view(value_.value.bstr, length));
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
    return (static_cast<std::uint64_t>(value_.value.fileTime.high) << 32) | value_.value.fileTime.low;
}

}  // namespace kiv::engine
