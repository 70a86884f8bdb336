/*
 * Builds the version line from a fixed core version and the versions that zstd, liblzma and
 * libsodium themselves report.
 */
#include <lzma.h>
#include <sodium.h>
#include <zstd.h>

#include "commands.h"

namespace kiv::cli {

namespace {
constexpr const char* kCoreVersion = "1.0.8";
}

std::string versionString() {
    return std::string("kiv-core ") + kCoreVersion + " (zstd " + ZSTD_versionString() + ", liblzma " +
           lzma_version_string() + ", libsodium " + sodium_version_string() + ")";
}

}  // namespace kiv::cli
