// Editing a .kiv archive: it cannot be changed in place, so it is extracted whole into a staging
// folder, the change is made on the files there, and the archive is written anew from them with
// its old codec and block size. Names have been checked by the caller.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "any/added_input.h"
#include "common/progress.h"

namespace kiv::any {

void addFilesToKiv(const std::filesystem::path& archive, const std::string& password,
                   const std::vector<AddedInput>& inputs, const std::string& folder,
                   const ProgressFn& progress);
void removeFromKiv(const std::filesystem::path& archive, const std::string& password,
                   const std::vector<std::string>& names, const ProgressFn& progress);
void renameInKiv(const std::filesystem::path& archive, const std::string& password,
                 const std::string& oldName, const std::string& newName, const ProgressFn& progress);
void makeDirInKiv(const std::filesystem::path& archive, const std::string& password, const std::string& name,
                  const ProgressFn& progress);

}  // namespace kiv::any
