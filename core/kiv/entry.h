// One directory entry of a .kiv archive, as stored.
#pragma once

#include <cstdint>
#include <string>

namespace kiv {

// One directory entry of a .kiv archive, as stored (the name's safety is tested only by extraction).
struct Entry {
    std::string name;          // UTF-8, '/' separators, relative to the archive's root
    std::uint64_t size = 0;    // content bytes; 0 for directories
    std::int64_t mtimeMs = 0;  // milliseconds since 1970-01-01 UTC; 0 = not recorded
    std::uint32_t attributes = 0;
    bool isDir = false;
    std::uint64_t contentHash = 0;  // XXH3-64 of the content; 0 for directories and empty files
    std::uint64_t block = 0;        // block holding the first content byte
    std::uint32_t offset = 0;       // position of that byte inside the raw block
};

}  // namespace kiv
