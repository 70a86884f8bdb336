// Copying what addFiles brings into a staging folder.
#pragma once

#include <filesystem>

#include "any/added_input.h"

namespace kiv::any {

// Makes the folder, or copies the file, to `to` (the staging path of its entry name), replacing a
// file of the same name. kiv::KivError "cannot replace a folder with a file: " + the entry name
// when a file would land on a folder. Other failures raise the file-system error "copy" naming
// both paths.
void copyReplacing(const AddedInput& item, const std::filesystem::path& to);

}  // namespace kiv::any
