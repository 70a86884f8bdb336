// Recognising an archive for the engine: the handlers whose signature appears at its place in the
// file, in the engine's own order, except that a disc image is tried as UDF before ISO 9660: an
// image holding both (genisoimage -udf, most DVDs) keeps its full names only in the UDF tree, the
// ISO 9660 one has short upper-case names; and the last part of a split zip, recognised by its end,
// is tried as zip first.
#pragma once

#include <filesystem>
#include <vector>

#include "engine/library.h"

namespace kiv::engine {

// Throws kiv::KivError "cannot open: " + path when the file cannot be read.
std::vector<const FormatInfo*> formatsBySignature(const Library& library,
                                                  const std::filesystem::path& archive);

}  // namespace kiv::engine
