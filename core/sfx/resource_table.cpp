/*
 * Encodes the head of one record and walks a whole table of them. Both sides share the layout of a
 * 2-byte name length, the name, an 8-byte data length and the data, so a change to one needs the
 * same change in the other. The walker reads through a callback and skips over the data, recording
 * just its position.
 */
#include "sfx/resource_table.h"

#include <array>

#include "common/errors.h"
#include "common/little_endian.h"

namespace kiv {

std::vector<std::uint8_t> encodeSfxResourceRecordHead(const SfxResourceRecord& record) {
    // The length is stored in 16 bits, so a longer name would be cut off by the cast below.
    if (record.name.empty() || record.name.size() > UINT16_MAX) {
        throw KivError("bad resource name: " + record.name);
    }
    std::vector<std::uint8_t> head;
    head.reserve(kSfxRecordFixedSize + record.name.size());
    appendU16LE(head, static_cast<std::uint16_t>(record.name.size()));
    head.insert(head.end(), record.name.begin(), record.name.end());
    appendU64LE(head, record.dataLength);
    return head;
}

std::optional<SfxResourceMap> walkSfxResourceTable(const SfxReadAtFn& readAt, std::uint64_t tableStart,
                                                   std::uint64_t archiveStart) {
    SfxResourceMap resources;
    std::uint64_t position = tableStart;
    // Every comparison keeps the smaller side free of additions past archiveStart, so none can wrap.
    while (position <= archiveStart && archiveStart - position >= kSfxRecordFixedSize) {
        std::array<std::uint8_t, 8> field{};
        if (!readAt(position, std::span(field).first(2))) {
            return std::nullopt;
        }
        const std::uint64_t nameLength = loadLE<std::uint16_t>(field.data());
        // The loop condition guarantees that these subtractions cannot go below zero.
        if (nameLength == 0 || archiveStart - position - kSfxRecordFixedSize < nameLength) {
            break;
        }
        std::string name(static_cast<std::size_t>(nameLength), '\0');
        // With position 100 and a 5-byte name, the name starts at 102, the data length at 107 and
        // the data at 115.
        const std::uint64_t dataStart = position + kSfxRecordFixedSize + nameLength;
        if (!readAt(position + 2, std::span(reinterpret_cast<std::uint8_t*>(name.data()), name.size())) ||
            !readAt(position + 2 + nameLength, field)) {
            return std::nullopt;
        }
        const std::uint64_t dataLength = loadLE<std::uint64_t>(field.data());
        // The name check above keeps dataStart at or before archiveStart, so the difference is
        // valid; comparing it avoids adding an untested 64-bit length.
        if (dataLength > archiveStart - dataStart) {
            break;
        }
        resources[name] = SfxResourceLocation{dataStart, dataLength};
        position = dataStart + dataLength;
    }
    return resources;
}

}  // namespace kiv
