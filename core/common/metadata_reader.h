// A bounded little-endian cursor over one metadata buffer. Every read past the end throws
// kiv::Corrupted("truncated metadata"), so no caller needs bounds checks of its own.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "common/errors.h"
#include "common/little_endian.h"

namespace kiv {

class MetadataReader {
  public:
    explicit MetadataReader(std::span<const std::uint8_t> data, std::size_t position = 0)
        : data_(data), position_(position) {}

    std::uint8_t readU8() { return read<std::uint8_t>(); }
    std::uint16_t readU16() { return read<std::uint16_t>(); }
    std::uint32_t readU32() { return read<std::uint32_t>(); }
    std::uint64_t readU64() { return read<std::uint64_t>(); }

    // Takes the next n bytes without copying; the span lives as long as the buffer.
    std::span<const std::uint8_t> readBytes(std::uint64_t n) {
        require(n);
        auto bytes = data_.subspan(position_, static_cast<std::size_t>(n));
        position_ += static_cast<std::size_t>(n);
        return bytes;
    }

    std::string readString(std::uint64_t n) {
        auto bytes = readBytes(n);
        return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }

    std::size_t remaining() const { return data_.size() - position_; }
    std::size_t position() const { return position_; }

  private:
    void require(std::uint64_t n) const {
        if (n > remaining()) {
            throw Corrupted("truncated metadata");
        }
    }

    template <typename T>
    T read() {
        require(sizeof(T));
        const T value = loadLE<T>(data_.data() + position_);
        position_ += sizeof(T);
        return value;
    }

    std::span<const std::uint8_t> data_;
    std::size_t position_;
};

}  // namespace kiv
