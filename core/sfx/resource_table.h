// The installer's resource table: records of {u16 name length, name, u64 data length, data}, back to
// back between the metadata text and the archive. The metadata refers to records by name.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kiv {

// A record takes this many bytes besides its name and data.
inline constexpr std::uint64_t kSfxRecordFixedSize = 10;

// What precedes a record's data.
struct SfxResourceRecord {
    std::string name;  // UTF-8 file name, no folder
    std::uint64_t dataLength = 0;
};

// The name length, name and data length. A name that is empty (it would end the table for a reader)
// or longer than 65535 bytes throws kiv::KivError "bad resource name: " + name.
std::vector<std::uint8_t> encodeSfxResourceRecordHead(const SfxResourceRecord& record);

// Where a record's data lies in the installer file.
struct SfxResourceLocation {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

// Keyed by the name's bytes; of two records with one name the later is kept.
using SfxResourceMap = std::map<std::string, SfxResourceLocation>;

// Reads exactly out.size() bytes at a file offset; false when it cannot.
using SfxReadAtFn = std::function<bool(std::uint64_t offset, std::span<std::uint8_t> out)>;

// Walks the records between tableStart and archiveStart. A zero name length ends the table; so does
// a record that does not fit before archiveStart, which is dropped. Nothing when a read fails.
std::optional<SfxResourceMap> walkSfxResourceTable(const SfxReadAtFn& readAt, std::uint64_t tableStart,
                                                   std::uint64_t archiveStart);

}  // namespace kiv
