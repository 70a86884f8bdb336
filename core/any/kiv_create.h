// Writing a .kiv archive from the create options: the writer's own options, with the codec's
// default level when none is asked for.
#pragma once

#include <filesystem>
#include <vector>

#include "any/create.h"

namespace kiv::any {

CreateResult createKiv(const std::filesystem::path& output, const std::vector<std::filesystem::path>& inputs,
                       const CreateOptions& options, const ProgressFn& progress);

}  // namespace kiv::any
