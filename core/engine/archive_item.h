// One item of an archive as the engine lists it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kiv::engine {

// One item of an archive as the engine lists it.
struct ArchiveItem {
    std::uint32_t index = 0;  // the engine's item index
    std::string path;         // UTF-8 with '/' separators; the archive's stem for unnamed content
    std::uint64_t size = 0;
    std::optional<std::int64_t> mtimeTicks;  // 100-nanosecond ticks since 1970-01-01 UTC
    bool isDir = false;
    bool isEncrypted = false;
    bool isLink = false;  // symbolic or hard link: listed, never created as a link
    // A named stream of another item ("file:stream" of a WIM or NTFS image): listed by nobody,
    // never written.
    bool isAltStream = false;
    // A hard link's target, the earlier item whose content it shares (tar); empty otherwise.
    std::string hardLinkTarget;
};

}  // namespace kiv::engine
