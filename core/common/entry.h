// The uniform entry row that every archive kind is listed with.
#pragma once

#include <cstdint>
#include <string>

namespace kiv::any {

struct Entry {
    std::string name;          // UTF-8, '/' separators, as the back end reports it
    std::uint64_t size = 0;    // uncompressed bytes; 0 for directories of .kiv and ALZ archives
    std::int64_t mtimeMs = 0;  // milliseconds since 1970-01-01 UTC; 0 = not recorded or not readable
    bool isDir = false;
};

}  // namespace kiv::any
