// Reading the payload of a built installer from its file: the trailer, the resource table and the
// metadata text. Portable; the installer stub builds its configuration on top of this.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sfx/resource_table.h"

namespace kiv {

struct SfxPayload {
    std::uint64_t archiveOffset = 0;
    std::uint64_t archiveLength = 0;  // 0 in a web installer
    SfxResourceMap resources;
    std::map<std::string, std::string> metadata;  // UTF-8 keys and values, as parseSfxMetadata gives

    // An installer can install when it carries an archive or names a download address.
    bool usable() const;
};

// Nothing when the file cannot be read, has no valid trailer, a metadata text over 1 MiB or lengths
// that do not fit it. Bad records only shorten the resource table. Never throws for bad data.
std::optional<SfxPayload> readSfxPayload(const std::filesystem::path& installer);

// The bytes of the named resource, read anew from the file; empty when the name is unknown or the
// bytes cannot be read in full.
std::vector<std::uint8_t> readSfxResource(const std::filesystem::path& installer, const SfxPayload& payload,
                                          std::string_view name);
std::vector<std::uint8_t> readSfxResource(const std::filesystem::path& installer,
                                          const SfxResourceMap& resources, std::string_view name);

}  // namespace kiv
