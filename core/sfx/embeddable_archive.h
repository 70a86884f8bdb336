// The installer builder's test of the archive it is asked to embed.
#pragma once

#include <filesystem>

namespace kiv {

// kiv::KivError "not a .kiv archive: " + path unless the file starts with a whole .kiv header. The
// stub reads one region of its own file and never asks for a password, so a split archive ("split
// archive cannot be embedded in an installer: ") or an encrypted one ("encrypted archive cannot be
// embedded in an installer: ") could be embedded but never installed.
void checkEmbeddableArchive(const std::filesystem::path& archive);

}  // namespace kiv
