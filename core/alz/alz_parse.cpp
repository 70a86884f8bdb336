// Parsing the records of an ALZ archive into its entry list.
#include <algorithm>

#include "alz/alz_reader.h"
#include "alz/cp949.h"
#include "alz/dos_time.h"
#include "alz/saturating_add.h"
#include "common/errors.h"

namespace kiv {

namespace {

constexpr std::uint32_t kArchiveHeader = 0x015A4C41;    // "ALZ" 1
constexpr std::uint32_t kLocalFileHeader = 0x015A4C42;  // "BLZ" 1
constexpr std::uint32_t kEndRecord = 0x015A4C43;        // "CLZ" 1
constexpr std::uint32_t kEndOfArchive = 0x025A4C43;     // "CLZ" 2
constexpr std::uint32_t kMarker = 0x035A4C43;           // "CLZ" 3
constexpr std::uint32_t kExtension = 0x015A4C45;        // "ELZ" 1

// 14 bytes is the smallest local file header with its signature, so a damaged header table can
// claim no more entries than the archive could hold.
constexpr std::uint64_t kSmallestEntry = 14;
constexpr std::uint64_t kMaxEntries = 1000000;
constexpr std::size_t kMaxNameLength = 4096;

constexpr std::uint8_t kEncryptedBit = 0x01;
constexpr std::uint8_t kDirectoryAttribute = 0x10;

// The upper four bits give the width in bytes of both size fields, so 0x41 means 4; the lower bits
// are flags. Zero means that the entry has no method, CRC or size fields at all.
unsigned sizeFieldWidth(std::uint8_t descriptor) {
    switch (descriptor >> 4) {
        case 0x0:
            return 0;
        case 0x1:
            return 1;
        case 0x2:
            return 2;
        case 0x4:
            return 4;
        case 0x8:
            return 8;
        default:
            throw Corrupted("invalid size field width");
    }
}

}  // namespace

// Walks the records from the start, choosing by signature how far to move the cursor. A local file
// header counts only after an archive header, and an unknown signature is an error until an end
// record has been seen.
void AlzReader::parse() {
    cursor_ = 0;
    // Skipped records can leave the cursor beyond the end, where a plain subtraction would wrap to
    // a huge number.
    const auto bytesLeft = [this] { return cursor_ < logicalLength_ ? logicalLength_ - cursor_ : 0; };
    if (bytesLeft() < 4) {
        throw Corrupted("not an ALZ archive");
    }
    // A stream of 14000 bytes allows 14000 / 14 + 16 = 1016 entries; large ones stop at a million.
    const std::uint64_t entryLimit = std::min(logicalLength_ / kSmallestEntry + 16, kMaxEntries);
    std::uint64_t parsedEntries = 0;
    bool headerSeen = false;
    bool endRecordSeen = false;
    // Fewer than four remaining bytes can't hold a signature and end the loop without an error.
    while (bytesLeft() >= 4) {
        const auto signature = static_cast<std::uint32_t>(readLE(4));
        if (signature == kArchiveHeader) {
            cursor_ += 4;
            headerSeen = true;
        } else if (signature == kLocalFileHeader) {
            if (!headerSeen) {
                throw Corrupted("not an ALZ archive");
            }
            if (parsedEntries >= entryLimit) {
                throw Corrupted("too many entries");
            }
            parseLocalEntry();
            // Counts nameless entries too, which never reach entries_, so they can't get round the
            // limit.
            ++parsedEntries;
        } else if (signature == kEndRecord) {
            cursor_ += 12;
            endRecordSeen = true;
        } else if (signature == kEndOfArchive) {
            break;
        } else if (signature == kMarker) {
            continue;
        } else if (signature == kExtension) {
            const std::uint64_t length = readLE(4);
            // The length includes the 8 bytes already read: 20 skips another 12, and 8 or less
            // skips nothing.
            if (length > 8) {
                cursor_ = saturatingAdd(cursor_, length - 8);
            }
        } else if (endRecordSeen) {
            break;  // whatever follows the end record is not ours to judge
        } else {
            throw Corrupted(headerSeen ? "corrupted ALZ stream" : "not an ALZ archive");
        }
    }
    if (!headerSeen) {
        throw Corrupted("not an ALZ archive");
    }
}

void AlzReader::parseLocalEntry() {
    AlzEntry entry;
    const auto nameLength = static_cast<std::size_t>(readLE(2));
    const auto attributes = static_cast<std::uint8_t>(readLE(1));
    entry.dosTime = static_cast<std::uint32_t>(readLE(4));
    entry.descriptor = static_cast<std::uint8_t>(readLE(1));
    const unsigned width = sizeFieldWidth(entry.descriptor);
    readLE(1);  // not used
    if (width > 0) {
        entry.method = static_cast<std::uint8_t>(readLE(1));
        readLE(1);  // not used
        entry.crc = static_cast<std::uint32_t>(readLE(4));
        entry.compressedSize = readLE(width);
        entry.size = readLE(width);
    }
    if (nameLength == 0 || nameLength > kMaxNameLength) {
        throw Corrupted("invalid filename length");
    }
    std::string rawName(nameLength, '\0');
    readAt(cursor_, reinterpret_cast<std::uint8_t*>(rawName.data()), nameLength);
    cursor_ += nameLength;
    if ((entry.descriptor & kEncryptedBit) != 0) {
        entry.encrypted = true;
        encrypted_ = true;
        readAt(cursor_, entry.encryptionHeader.data(), entry.encryptionHeader.size());
        cursor_ += entry.encryptionHeader.size();
    }
    entry.dataOffset = cursor_;
    if (entry.compressedSize > logicalLength_) {
        throw Corrupted("implausible entry size");
    }
    cursor_ = entry.dataOffset + entry.compressedSize;

    entry.name = cp949ToUtf8(rawName);
    std::replace(entry.name.begin(), entry.name.end(), '\\', '/');
    while (!entry.name.empty() && entry.name.back() == '/') {
        entry.name.pop_back();
    }
    if (entry.name.empty()) {
        return;  // nothing to list or extract; its data is skipped all the same
    }
    entry.isDir = (attributes & kDirectoryAttribute) != 0;
    entry.mtimeMs = dosTimeToUnixMs(entry.dosTime);
    // A folder has no content: one that declares some is damaged (a flipped attribute bit would
    // otherwise turn a file into an empty folder and report success).
    if (entry.isDir && (entry.size != 0 || entry.compressedSize != 0)) {
        throw Corrupted("folder with data: " + entry.name);
    }
    totalSize_ = saturatingAdd(totalSize_, entry.size);
    entries_.push_back(std::move(entry));
}

}  // namespace kiv
