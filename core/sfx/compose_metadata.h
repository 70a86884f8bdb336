// The metadata text of one installer, with the assets it names collected on the way.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "sfx/installer_metadata.h"
#include "sfx/sfx_build_options.h"
#include "sfx/web_download.h"

namespace kiv {

// Keys in their fixed order. web is null for a single-file installer, which names no download even
// when the options do. A background name with ';' cannot be told apart in the bg list and throws
// kiv::KivError "background image name holds ';': " + name.
std::string composeInstallerMetadata(const std::filesystem::path& output, const SfxBuildOptions& options,
                                     const WebDownload* web, std::vector<InstallerResource>& resources);

}  // namespace kiv
