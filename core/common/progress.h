// The progress callback of every long core operation.
#pragma once

#include <cstdint>
#include <functional>

namespace kiv {

// Progress callback: bytes of content done and in total. Empty means "no reports". It may be called
// from a worker thread (each operation says which); if it throws, the operation stops and the very
// same exception reaches the caller.
using ProgressFn = std::function<void(std::uint64_t done, std::uint64_t total)>;

}  // namespace kiv

using kiv::ProgressFn;
