// XXH3-64 with seed 0 and the default secret: the checksum of every .kiv block, directory and file.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace kiv {

std::uint64_t xxh3(std::span<const std::uint8_t> bytes);

// Streaming form for file contents that arrive in pieces. Reusable after reset().
class Xxh3Stream {
  public:
    Xxh3Stream();
    ~Xxh3Stream();
    Xxh3Stream(const Xxh3Stream&) = delete;
    Xxh3Stream& operator=(const Xxh3Stream&) = delete;

    void reset();
    void update(std::span<const std::uint8_t> bytes);
    std::uint64_t digest() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace kiv
