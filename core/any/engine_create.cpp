#include "any/engine_create.h"

#include "common/errors.h"

namespace kiv::any {

// Placeholder until the engine's writer side lands.
CreateResult createWithEngine(Format, const std::filesystem::path&, const std::vector<std::filesystem::path>&,
                              const CreateOptions&, const ProgressFn&) {
    throw KivError("creating zip and 7z archives is not available yet");
}

}  // namespace kiv::any
