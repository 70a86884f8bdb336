// Little-endian encoding of fixed-width integers, as every on-disk format of the system uses.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace kiv {

// Shifting takes the lowest byte first whatever the machine's own byte order: a 16-bit 0x1234 is
// appended as 0x34, 0x12.
template <typename T>
requires std::is_unsigned_v<T>
void appendLE(std::vector<std::uint8_t>& out, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

inline void appendU16LE(std::vector<std::uint8_t>& out, std::uint16_t v) {
    appendLE(out, v);
}
inline void appendU32LE(std::vector<std::uint8_t>& out, std::uint32_t v) {
    appendLE(out, v);
}
inline void appendU64LE(std::vector<std::uint8_t>& out, std::uint64_t v) {
    appendLE(out, v);
}

// Reads sizeof(T) bytes without a bounds check, so the caller makes sure they exist, as
// MetadataReader does with require. p needs no alignment.
template <typename T>
requires std::is_unsigned_v<T> T loadLE(const std::uint8_t* p) {
    T value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        // Widening to T before the shift matters: a promoted byte is only an int, too narrow for
        // the upper half of a 64-bit value.
        value |= static_cast<T>(static_cast<T>(p[i]) << (8 * i));
    }
    return value;
}

template <typename T>
requires std::is_unsigned_v<T>
void storeLE(std::uint8_t* p, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        p[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

}  // namespace kiv
