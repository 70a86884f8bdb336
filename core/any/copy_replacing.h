// Copying what addFiles brings into a staging folder.
#pragma once

#include <filesystem>
#include <string>

namespace kiv::any {

// Copies a file, or a folder with everything below it (links followed), to `to`, replacing files
// of the same names. name is the entry name that `to` stands for: kiv::KivError "cannot replace a
// folder with a file: " + the entry name when a file would land on a folder. Other failures raise
// the file-system error "copy" naming both paths.
void copyReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                   const std::string& name);

}  // namespace kiv::any
