// Writing zip and 7z archives through the 7-Zip engine, after create() has checked the options that
// need no engine.
#pragma once

#include <filesystem>
#include <vector>

#include "any/create.h"
#include "any/format.h"

namespace kiv::any {

CreateResult createWithEngine(Format kind, const std::filesystem::path& output,
                              const std::vector<std::filesystem::path>& inputs, const CreateOptions& options,
                              const ProgressFn& progress);

}  // namespace kiv::any
