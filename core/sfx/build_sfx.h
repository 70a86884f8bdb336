// The installer builder: a copy of the installer stub followed by the payload, as one new file.
// Runs on the caller's thread.
#pragma once

#include <filesystem>

#include "common/progress.h"
#include "sfx/sfx_build_options.h"

namespace kiv {

// Writes the installer to output; every failure is thrown. Progress (bytes of the archive copied,
// archive size) is reported only while the archive is copied, on this thread. The output appears
// only when complete: until then an older file at that path stays as it was, and a failed or
// cancelled build leaves nothing behind. An output that is one of the inputs is refused, and so are
// settings the installer could never use (checkInstallerSettings).
void buildSfx(const std::filesystem::path& output, const SfxBuildOptions& options,
              const ProgressFn& progress);

}  // namespace kiv
