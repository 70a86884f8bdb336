// Small writers for archives that no tool here makes, or that no tool would make: names that
// leave the destination, link entries, RAR, ALZ. Every member is stored uncompressed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/files.h"

namespace kiv::test {

std::uint32_t crc32Of(const Bytes& bytes);

struct ZipMember {
    std::string name;  // stored exactly
    Bytes content;
    bool symlink = false;  // a Unix symbolic link whose content is the target
};
Bytes zipArchive(const std::vector<ZipMember>& members);

enum class TarType : char { File = '0', HardLink = '1', SymLink = '2', Directory = '5' };
struct TarMember {
    std::string name;  // stored exactly, at most 99 bytes
    Bytes content;
    TarType type = TarType::File;
    std::string linkTarget;
};
Bytes tarArchive(const std::vector<TarMember>& members);

// RAR 1.5-4.x; a compressed member carries bytes that only a RAR decoder could unpack.
struct RarMember {
    std::string name;
    Bytes content;
    bool directory = false;
    bool compressed = false;
};
Bytes rarArchive(const std::vector<RarMember>& members);

struct AlzMember {
    std::string name;  // ASCII
    Bytes content;
    bool directory = false;
};
Bytes alzArchive(const std::vector<AlzMember>& members);

}  // namespace kiv::test
