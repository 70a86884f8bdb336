// Writing zip and 7z archives through the 7-Zip engine, after create() has checked the options that
// need no engine.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "any/create.h"
#include "any/format.h"
#include "engine/write_settings.h"

namespace kiv::any {

// The engine's level for a create level: negative = Normal, 0 = stored, then pairs of levels per
// engine step (1-2 Fastest, 3-4 Fast, 5-6 Normal, 7-8 Max), 9 and more Ultra.
engine::CompressionLevel engineLevel(std::int32_t level);

CreateResult createWithEngine(Format kind, const std::filesystem::path& output,
                              const std::vector<std::filesystem::path>& inputs, const CreateOptions& options,
                              const ProgressFn& progress);

}  // namespace kiv::any
