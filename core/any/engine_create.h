// Writing zip and 7z archives through the 7-Zip engine. Each checks first what needs no engine:
// zip refuses hidden names, 7z hides them only behind a password.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "any/create.h"
#include "engine/write_settings.h"

namespace kiv::any {

// The engine's level for a create level: negative = Normal, 0 = stored, then pairs of levels per
// engine step (1-2 Fastest, 3-4 Fast, 5-6 Normal, 7-8 Max), 9 and more Ultra.
engine::CompressionLevel engineLevel(std::int32_t level);

CreateResult createZip(const std::filesystem::path& output, const std::vector<std::filesystem::path>& inputs,
                       const CreateOptions& options, const ProgressFn& progress);
CreateResult createSevenZip(const std::filesystem::path& output,
                            const std::vector<std::filesystem::path>& inputs, const CreateOptions& options,
                            const ProgressFn& progress);

}  // namespace kiv::any
