/*
 * Writes and parses the binary records of a .kiv archive, little-endian and field by field, so
 * each encode function and its decode counterpart must list the same fields in the same order. On
 * opening, readLayout drives the work: the header gives the version, flags and block size that
 * later steps are checked against, the footer locates the directory, and the checksummed directory
 * is opened through a callback and parsed. Later steps do arithmetic on values that earlier ones
 * have bounded, so the order of the checks matters. Bad input ends in an exception, not in a
 * partly filled result.
 */
#include "kiv/format.h"

#include <algorithm>

#include "common/errors.h"
#include "common/little_endian.h"
#include "common/metadata_reader.h"
#include "kiv/directory_stream.h"
#include "kiv/hash.h"

namespace kiv::format {
namespace {

// The size test has to come first: std::equal takes its length from magic and would read past the
// end of a shorter input. Input of fewer than four bytes simply does not match.
bool hasMagic(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, 4>& magic) {
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

// Appends exactly kBlockRecordSize bytes (1 + 4 + 4 + 8 = 17), the figure that encodeDirectory's
// reservation and the reader's count limit rely on. storedSize is 64 bits wide in memory but four
// bytes here, so callers must keep it below 2^32.
void appendBlockRecord(std::vector<std::uint8_t>& out, const BlockRecord& block) {
    out.push_back(block.codec);
    appendU32LE(out, block.rawSize);
    appendU32LE(out, static_cast<std::uint32_t>(block.storedSize));
    appendU64LE(out, block.hash);
}

// Appends kEntryRecordFixedSize bytes (2 + 1 + 4 + 8 + 8 + 8 + 4 + 8 = 43) plus the name. The name
// is checked before anything is written because its length has to fit the u16 in front of it, and
// an empty name would be refused on reading.
void appendEntryRecord(std::vector<std::uint8_t>& out, const Entry& entry) {
    if (entry.name.empty() || entry.name.size() > kMaxNameLength) {
        throw KivError("bad entry path: " + entry.name);
    }
    appendU16LE(out, static_cast<std::uint16_t>(entry.name.size()));
    out.insert(out.end(), entry.name.begin(), entry.name.end());
    out.push_back(entry.isDir ? kEntryFlagDirectory : 0);
    appendU32LE(out, entry.attributes);
    // Times before 1970 are negative; the cast keeps their bit pattern, and the opposite cast in
    // decodeEntryRecords restores the value.
    appendU64LE(out, static_cast<std::uint64_t>(entry.mtimeMs));
    appendU64LE(out, entry.size);
    appendU64LE(out, entry.block);
    appendU32LE(out, entry.offset);
    appendU64LE(out, entry.contentHash);
}

}  // namespace

std::vector<std::uint8_t> encodeHeader(const Header& header) {
    std::vector<std::uint8_t> out(kHeaderMagic.begin(), kHeaderMagic.end());
    appendU16LE(out, header.version);
    appendU16LE(out, header.flags);
    out.push_back(header.codec);
    out.push_back(header.cipher);
    // Two reserved bytes, written as zero and skipped by decodeHeader whatever they hold.
    appendU16LE(out, 0);
    appendU32LE(out, header.blockSize);
    appendU32LE(out, header.kdfOps);
    appendU32LE(out, header.kdfMemKiB);
    out.insert(out.end(), header.salt.begin(), header.salt.end());
    // Catches a field added or widened without adjusting kHeaderSize: 4 + 2 + 2 + 1 + 1 + 2 + 4 +
    // 4 + 4 + 16 = 40. A different length would shift all the data that follows the header.
    if (out.size() != kHeaderSize) {
        throw KivError("internal: header size");
    }
    return out;
}

std::vector<std::uint8_t> encodeFooter(const Footer& footer) {
    std::vector<std::uint8_t> out(kFooterMagic.begin(), kFooterMagic.end());
    appendU16LE(out, footer.version);
    appendU16LE(out, footer.flags);
    appendU64LE(out, footer.directoryOffset);
    appendU64LE(out, footer.directoryStoredLength);
    appendU64LE(out, footer.directoryRawLength);
    appendU64LE(out, footer.directoryHash);
    appendU64LE(out, footer.volumeSize);
    // Four magic bytes, two u16 and five u64 make 4 + 4 + 40 = 48. Readers find the footer by
    // counting this many bytes back from the end, so its length must not vary.
    if (out.size() != kFooterSize) {
        throw KivError("internal: footer size");
    }
    return out;
}

std::vector<std::uint8_t> encodeDirectory(std::span<const BlockRecord> blocks,
                                          std::span<const Entry> entries) {
    std::vector<std::uint8_t> out;
    // The 16 bytes are the two u64 counts, one before the blocks and one before the entries. Two
    // blocks and one entry named "a/b.txt" take 16 + 2 * 17 + 43 + 7 = 100 bytes, so the buffer is
    // allocated once.
    std::size_t size = 16 + blocks.size() * kBlockRecordSize;
    for (const Entry& entry : entries) {
        size += kEntryRecordFixedSize + entry.name.size();
    }
    out.reserve(size);
    appendU64LE(out, blocks.size());
    for (const BlockRecord& block : blocks) {
        appendBlockRecord(out, block);
    }
    appendU64LE(out, entries.size());
    for (const Entry& entry : entries) {
        appendEntryRecord(out, entry);
    }
    return out;
}

Header decodeHeader(std::span<const std::uint8_t> bytes) {
    if (!hasMagic(bytes, kHeaderMagic)) {
        throw Corrupted("bad magic (not a .kiv archive)");
    }
    // Reading starts behind the magic and is cut off at kHeaderSize, so a longer input cannot lend
    // bytes to the header. The magic check has already shown that at least four bytes exist.
    MetadataReader in(bytes.first(std::min(bytes.size(), kHeaderSize)), kHeaderMagic.size());
    Header header;
    header.version = in.readU16();
    // Tested before the other fields are read, since another version might lay them out
    // differently. This is a plain KivError rather than Corrupted: the file may be intact.
    if (header.version != kVersion) {
        throw KivError("unsupported .kiv format version");
    }
    header.flags = in.readU16();
    header.codec = in.readU8();
    header.cipher = in.readU8();
    in.readU16();  // reserved
    header.blockSize = in.readU32();
    header.kdfOps = in.readU32();
    header.kdfMemKiB = in.readU32();
    const auto salt = in.readBytes(kSaltSize);
    std::copy(salt.begin(), salt.end(), header.salt.begin());
    // Later checks use blockSize as the upper limit for a block's raw size and for an entry's
    // offset, so it has to be within range before any directory record is read.
    if (header.blockSize < kMinBlockSize || header.blockSize > kMaxBlockSize) {
        throw Corrupted("bad block size");
    }
    return header;
}

// Needs the decoded header: version and flags are stored in both places and must agree. The
// offsets and lengths are returned unchecked, so checkDirectoryLocation has to run before they are
// used.
Footer decodeFooter(std::span<const std::uint8_t> bytes, const Header& header) {
    if (!hasMagic(bytes, kFooterMagic)) {
        throw Corrupted("bad footer");
    }
    MetadataReader in(bytes.first(std::min(bytes.size(), kFooterSize)), kFooterMagic.size());
    Footer footer;
    footer.version = in.readU16();
    if (footer.version != header.version) {
        throw Corrupted("header/footer version mismatch");
    }
    footer.flags = in.readU16();
    if (footer.flags != header.flags) {
        throw Corrupted("header/footer flags mismatch");
    }
    footer.directoryOffset = in.readU64();
    footer.directoryStoredLength = in.readU64();
    footer.directoryRawLength = in.readU64();
    footer.directoryHash = in.readU64();
    footer.volumeSize = in.readU64();
    return footer;
}

// The directory must fill the space between the block data and the footer exactly. With an archive
// of 1000 bytes the footer starts at 952, so a directory at 900 must be 52 bytes long. The order
// of the tests matters: each subtraction is reached only after an earlier test has shown that it
// cannot go below zero.
void checkDirectoryLocation(const Footer& footer, std::uint64_t archiveLength) {
    // Compared by subtraction so that no sum of hostile fields can wrap around.
    const bool bad = footer.directoryOffset < kHeaderSize ||
                     footer.directoryStoredLength > kMaxDirectoryLength ||
                     footer.directoryRawLength > kMaxDirectoryLength || archiveLength < kFooterSize ||
                     footer.directoryOffset > archiveLength - kFooterSize ||
                     archiveLength - kFooterSize - footer.directoryOffset != footer.directoryStoredLength;
    if (bad) {
        throw Corrupted("bad directory location");
    }
}

namespace {

// Requires a footer that passed checkDirectoryLocation, which makes the subtraction of kHeaderSize
// valid. Blocks lie back to back from the end of the header, so offsets are not stored but summed
// up from the stored sizes.
void decodeBlockRecords(DirectoryStream& in, const Header& header, const Footer& footer,
                        Directory& directory) {
    const std::uint64_t blockCount = in.readU64();
    // A cheap first limit. As the raw length is at most 2^30 and a stored size is below 2^32, the
    // sum in position stays below 2^63 and cannot wrap.
    if (blockCount > footer.directoryRawLength) {
        throw Corrupted("implausible block count");
    }
    // Every block stores at least one byte, so no more records can be right than the block data
    // has bytes; a count that promises more than the raw directory holds fails as truncated.
    const std::uint64_t blockData = footer.directoryOffset - kHeaderSize;
    // With 1700 bytes of directory left and 60 bytes of block data, min(100, 60) allows room for
    // 60 records, whatever blockCount claims.
    const std::uint64_t blocksPossible = std::min(in.remaining() / kBlockRecordSize, blockData);
    directory.blocks.reserve(static_cast<std::size_t>(std::min(blockCount, blocksPossible)));
    directory.blockOffsets.reserve(directory.blocks.capacity());
    std::uint64_t position = kHeaderSize;
    for (std::uint64_t i = 0; i < blockCount; ++i) {
        BlockRecord block;
        block.codec = in.readU8();
        block.rawSize = in.readU32();
        block.storedSize = in.readU32();
        block.hash = in.readU64();
        if (block.rawSize == 0 || block.rawSize > header.blockSize) {
            throw Corrupted("bad block raw size");
        }
        if (block.storedSize == 0) {
            throw Corrupted("bad block stored size");
        }
        // Past the directory's offset the data cannot match any more: the rest is only checked,
        // not kept, so hostile counts cost no memory.
        if (position <= footer.directoryOffset) {
            directory.blocks.push_back(block);
            directory.blockOffsets.push_back(position);
            directory.rawBytes += block.rawSize;
            directory.storedBytes += block.storedSize;
        }
        position += block.storedSize;
    }
    // The blocks must end exactly where the directory begins. Since each is at least one byte
    // long, equality also proves that no record was skipped above, so directory.blocks holds all
    // blockCount of them.
    if (position != footer.directoryOffset) {
        throw Corrupted("block data does not match directory");
    }
}

// Runs after decodeBlockRecords, both because the entries follow the blocks in the stream and
// because block indexes are checked against the finished block list.
void decodeEntryRecords(DirectoryStream& in, const Header& header, const Footer& footer,
                        Directory& directory) {
    const std::uint64_t blockCount = directory.blocks.size();
    const std::uint64_t entryCount = in.readU64();
    if (entryCount > kMaxEntryCount || entryCount > footer.directoryRawLength) {
        throw Corrupted("implausible entry count");
    }
    // Every entry takes at least 43 bytes, so 430 remaining bytes can hold ten at most; the
    // reservation follows that rather than the claimed count.
    const std::uint64_t entriesPossible = in.remaining() / kEntryRecordFixedSize;
    directory.entries.reserve(static_cast<std::size_t>(std::min(entryCount, entriesPossible)));
    for (std::uint64_t i = 0; i < entryCount; ++i) {
        Entry entry;
        const std::uint16_t nameLength = in.readU16();
        entry.name = in.readString(nameLength);
        entry.isDir = (in.readU8() & kEntryFlagDirectory) != 0;
        entry.attributes = in.readU32();
        entry.mtimeMs = static_cast<std::int64_t>(in.readU64());
        entry.size = in.readU64();
        entry.block = in.readU64();
        entry.offset = in.readU32();
        entry.contentHash = in.readU64();
        if (entry.name.empty()) {
            throw Corrupted("empty entry path");
        }
        // Directories and empty files have no data, so their block and offset are not looked at.
        // For other entries the block must exist and the offset must lie below the archive's block
        // size.
        if (!entry.isDir && entry.size != 0 &&
            (entry.block >= blockCount || entry.offset >= header.blockSize)) {
            throw Corrupted("entry location out of range");
        }
        directory.entries.push_back(std::move(entry));
    }
}

}  // namespace

Directory decodeDirectory(std::span<const std::uint8_t> frame, const Header& header, const Footer& footer) {
    DirectoryStream in(frame, footer.directoryRawLength);
    Directory directory;
    try {
        decodeBlockRecords(in, header, footer, directory);
        decodeEntryRecords(in, header, footer, directory);
        if (in.remaining() != 0) {
            throw Corrupted("trailing directory data");
        }
    } catch (const Corrupted&) {
        in.finishFrame();  // a frame that does not decode fails as such, before its records' faults
        throw;
    }
    // Reading the last record does not prove that the frame itself ends properly, so it is
    // finished on success too.
    in.finishFrame();
    return directory;
}

Layout readLayout(std::uint64_t archiveLength, const ReadAtFn& readAt, const OpenDirectoryFn& openDirectory) {
    // Ensures that header and footer can both be read without overlapping, and that archiveLength
    // - kFooterSize below cannot wrap.
    if (archiveLength < kMinArchiveSize) {
        throw Corrupted("file too small");
    }
    Layout layout;
    std::vector<std::uint8_t> headerBytes(kHeaderSize);
    readAt(0, headerBytes.data(), headerBytes.size());
    layout.header = decodeHeader(headerBytes);

    std::vector<std::uint8_t> footerBytes(kFooterSize);
    readAt(archiveLength - kFooterSize, footerBytes.data(), footerBytes.size());
    layout.footer = decodeFooter(footerBytes, layout.header);
    // Must precede the allocation below: it limits directoryStoredLength to 1 GiB and places the
    // directory inside the archive.
    checkDirectoryLocation(layout.footer, archiveLength);

    std::vector<std::uint8_t> stored(static_cast<std::size_t>(layout.footer.directoryStoredLength));
    readAt(layout.footer.directoryOffset, stored.data(), stored.size());
    // The checksum covers the bytes as stored, still sealed if they are, so damage is found before
    // openDirectory needs a key.
    if (xxh3(stored) != layout.footer.directoryHash) {
        throw Corrupted("directory checksum mismatch");
    }
    const std::vector<std::uint8_t> frame = openDirectory(layout.header, std::move(stored));
    layout.directory = decodeDirectory(frame, layout.header, layout.footer);
    return layout;
}

}  // namespace kiv::format
