// Strings that cross the engine's boundary: BSTRs made and freed by the engine's own allocator,
// and owned property variants cleared the same way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/com.h"

namespace kiv::engine {

// The engine's wide strings are UTF-16 on every system, also where wchar_t holds 32 bits: there a
// character beyond the basic plane travels as a surrogate pair, in both directions. Malformed text
// (lone surrogates included) raises std::system_error, as the UTF-8 conversions do.
std::wstring toEngineWide(std::string_view utf8);
std::string fromEngineWide(std::wstring_view units);

class StringAllocator {
  public:
    StringAllocator(SysAllocStringFn allocateFn, SysFreeStringFn freeFn, SysStringByteLenFn byteLengthFn)
        : allocate_(allocateFn), free_(freeFn), byteLength_(byteLengthFn) {}

    // A new BSTR holding the UTF-8 text; the receiver frees it. Throws std::bad_alloc.
    BSTR allocate(std::string_view utf8) const;
    void free(BSTR text) const { free_(text); }
    std::uint32_t byteLength(BSTR text) const { return byteLength_(text); }

  private:
    SysAllocStringFn allocate_;
    SysFreeStringFn free_;
    SysStringByteLenFn byteLength_;
};

// A property value received from the engine, cleared on destruction.
class Variant {
  public:
    explicit Variant(const StringAllocator& strings) : strings_(strings) {}
    ~Variant() { clear(); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;

    // Emptied, for the engine to fill.
    PropVariant* out() {
        clear();
        return &value_;
    }
    void clear();

    bool empty() const { return value_.vt == kVtEmpty; }
    bool isTrue() const { return value_.vt == kVtBool && value_.value.boolValue != 0; }
    std::optional<std::uint64_t> unsignedValue() const;
    // The text of a string value, as UTF-8; nothing for any other type.
    std::optional<std::string> text() const;
    // The raw bytes of a string value that carries binary data (GUIDs, signatures).
    std::vector<std::uint8_t> bytes() const;
    // 100-nanosecond ticks since 1601-01-01 UTC.
    std::optional<std::uint64_t> fileTime() const;

  private:
    const StringAllocator& strings_;
    PropVariant value_;
};

}  // namespace kiv::engine
