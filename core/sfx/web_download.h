// What a web installer names about the archive it downloads.
#pragma once

#include <cstdint>
#include <string>

#include "sfx/sfx_build_options.h"

namespace kiv {

struct WebDownload {
    std::string sha256;  // lower-case, or empty
    std::uint64_t size = 0;
};

// The digest and size of hashOf when it is given, else those of the options; a digest must be 64
// hexadecimal digits (kiv::KivError "sha256 must be 64 hexadecimal digits"). The stub downloads
// without a digest only over HTTPS, so a digest-less installer for another address is refused:
// "web installer without sha256 requires an https download URL".
WebDownload webDownloadFor(const SfxBuildOptions& options);

}  // namespace kiv
