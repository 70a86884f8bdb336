// Recognising an archive for the engine: the handlers whose signature appears at its place in the
// file, in the engine's own order.
#pragma once

#include <filesystem>
#include <vector>

#include "engine/library.h"

namespace kiv::engine {

// Throws kiv::KivError "cannot open: " + path when the file cannot be read.
std::vector<const FormatInfo*> formatsBySignature(const Library& library,
                                                  const std::filesystem::path& archive);

}  // namespace kiv::engine
