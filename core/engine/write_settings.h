// How a new archive is to be written: the compression level and, for 7z, whether the headers (the
// names) are encrypted too. The engine takes them as named properties.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/com.h"

namespace kiv::engine {

enum class CompressionLevel : std::uint32_t {
    None = 0,
    Fastest = 1,
    Fast = 3,
    Normal = 5,
    Max = 7,
    Ultra = 9
};

struct WriteSettings {
    std::optional<CompressionLevel> level;  // unset: the engine's default
    bool encryptHeaders = false;            // 7z only, and only with a password
};

// Hands every setting to the handler in one call, as each call resets what an earlier one set;
// with nothing set the handler is not asked at all. engine::Error when it refuses.
void applyWriteSettings(IOutArchive& archive, const WriteSettings& settings);

}  // namespace kiv::engine
