// Byte counts from an archive's headers are untrusted: their sums stop at the largest value
// instead of wrapping round to a small one.
#pragma once

#include <cstdint>
#include <limits>

namespace kiv {

inline std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b) {
    return b > std::numeric_limits<std::uint64_t>::max() - a ? std::numeric_limits<std::uint64_t>::max()
                                                             : a + b;
}

}  // namespace kiv
