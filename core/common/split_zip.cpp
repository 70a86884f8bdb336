/*
 * Reads the tail of a stream, searches it backwards for the zip end record and judges the part
 * number found there. When that 16-bit field is at its maximum, the count in the zip64 locator
 * decides instead. A stream that is too short, cannot be read in full or holds no fitting record
 * gives false.
 */
#include "common/split_zip.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/little_endian.h"

namespace kiv {
namespace {

constexpr std::uint8_t kEndSignature[] = {'P', 'K', 0x05, 0x06};
constexpr std::size_t kEndRecordBytes = 22;
constexpr std::size_t kLongestComment = 0xFFFF;
constexpr std::size_t kThisPartAt = 4;
constexpr std::size_t kCommentLengthAt = 20;
// A part number too large for the record is in the zip64 record; its locator comes just before.
constexpr std::uint16_t kPartInZip64 = 0xFFFF;
constexpr std::uint8_t kLocatorSignature[] = {'P', 'K', 0x06, 0x07};
constexpr std::size_t kLocatorBytes = 20;
constexpr std::size_t kPartCountAt = 16;

bool signatureAt(const std::vector<std::uint8_t>& tail, std::size_t at, const std::uint8_t (&signature)[4]) {
    return std::equal(std::begin(signature), std::end(signature),
                      tail.begin() + static_cast<std::ptrdiff_t>(at));
}

bool isLaterPart(const std::vector<std::uint8_t>& tail, std::size_t record) {
    const auto part = loadLE<std::uint16_t>(tail.data() + record + kThisPartAt);
    if (part != kPartInZip64) {
        // Parts are numbered from 0, so a nonzero number means a later one.
        return part != 0;
    }
    if (record < kLocatorBytes || !signatureAt(tail, record - kLocatorBytes, kLocatorSignature)) {
        return false;
    }
    // The locator holds a count of parts, not a number from 0, hence the comparison with 1.
    return loadLE<std::uint32_t>(tail.data() + record - kLocatorBytes + kPartCountAt) > 1;
}

}  // namespace

bool endsLaterPartOfSplitZip(std::istream& in) {
    in.clear();
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (!in || size < static_cast<std::streamoff>(kEndRecordBytes)) {
        return false;
    }
    // No record can start earlier than 22 + 65535 = 65557 bytes before the end.
    const auto tailBytes =
        std::min<std::uint64_t>(static_cast<std::uint64_t>(size), kEndRecordBytes + kLongestComment);
    std::vector<std::uint8_t> tail(static_cast<std::size_t>(tailBytes));
    in.seekg(size - static_cast<std::streamoff>(tailBytes), std::ios::beg);
    in.read(reinterpret_cast<char*>(tail.data()), static_cast<std::streamsize>(tail.size()));
    if (in.gcount() != static_cast<std::streamsize>(tail.size())) {
        return false;
    }
    // The record nearest the end whose comment reaches exactly to the end is the archive's own.
    for (std::size_t record = tail.size() - kEndRecordBytes + 1; record-- > 0;) {
        // The signature bytes may also occur inside a comment, so the length must fit too: in a
        // 100-byte tail, a record at 70 needs a comment of 8 bytes.
        if (signatureAt(tail, record, kEndSignature) &&
            record + kEndRecordBytes + loadLE<std::uint16_t>(tail.data() + record + kCommentLengthAt) ==
                tail.size()) {
            return isLaterPart(tail, record);
        }
    }
    return false;
}

}  // namespace kiv
