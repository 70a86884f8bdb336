// Editing zip and 7z archives through the 7-Zip engine's editor. Names have been checked by the
// caller; kind is what detection found, and kinds the engine cannot change are refused with
// "this format cannot be modified (kiv/zip/7z only)".
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "any/added_input.h"
#include "any/format.h"
#include "common/progress.h"

namespace kiv::any {

void addFilesWithEngine(const std::filesystem::path& archive, const std::string& password, Format kind,
                        const std::vector<AddedInput>& inputs, const ProgressFn& progress);
// Lists the archive first: names that select nothing return at once, whatever the kind.
void removeWithEngine(const std::filesystem::path& archive, const std::string& password, Format kind,
                      const std::vector<std::string>& names, const ProgressFn& progress);
void renameWithEngine(const std::filesystem::path& archive, const std::string& password, Format kind,
                      const std::string& oldName, const std::string& newName, const ProgressFn& progress);
void makeDirWithEngine(const std::filesystem::path& archive, const std::string& password, Format kind,
                       const std::string& name, const ProgressFn& progress);

}  // namespace kiv::any
