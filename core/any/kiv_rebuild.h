// The one way to change a .kiv archive: extract it whole into a new staging folder, let the edit
// step change the files there, and write the archive anew from them (its old codec, block size and
// name encryption; level 3) beside the old one, which it then replaces in one step. After any
// failure or cancel the archive is exactly as it was and the staging folder is gone.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "common/progress.h"

namespace kiv::any {

using EditStep = std::function<void(const std::filesystem::path& staging)>;

// Progress runs twice from zero: for the extraction, then for the new archive. kiv::KivError
// "split .kiv archives cannot be modified" before anything is extracted, and "cannot remove every
// entry (delete the archive instead)" when the step leaves nothing.
void stageAndRebuild(const std::filesystem::path& archive, const std::string& password, const EditStep& step,
                     const ProgressFn& progress);

}  // namespace kiv::any
