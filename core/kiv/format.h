// The byte layout of a .kiv archive: header, block records, entry records, the raw directory and the
// footer, and the checks a reader applies, in their fixed order, when an archive is opened.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "kiv/entry.h"

namespace kiv::format {

inline constexpr std::array<std::uint8_t, 4> kHeaderMagic{0x4B, 0x49, 0x56, 0x01};
inline constexpr std::array<std::uint8_t, 4> kFooterMagic{0x4B, 0x49, 0x56, 0xFE};
inline constexpr std::uint16_t kVersion = 1;
inline constexpr std::size_t kHeaderSize = 40;
inline constexpr std::size_t kFooterSize = 48;
inline constexpr std::size_t kBlockRecordSize = 17;
inline constexpr std::size_t kEntryRecordFixedSize = 43;
inline constexpr std::uint64_t kMinArchiveSize = kHeaderSize + kFooterSize;
inline constexpr std::uint32_t kMinBlockSize = 65536;
inline constexpr std::uint32_t kMaxBlockSize = 1073741824;
inline constexpr std::uint64_t kMaxDirectoryLength = 1073741824;
inline constexpr std::uint64_t kMaxEntryCount = 4294967296ULL;
inline constexpr std::uint64_t kMinVolumeSize = 65536;
inline constexpr std::size_t kMaxNameLength = 65535;
inline constexpr std::size_t kSaltSize = 16;
// Nonce number of the sealed directory; blocks use their index.
inline constexpr std::uint64_t kDirectoryNonce = UINT64_MAX;

inline constexpr std::uint16_t kFlagEncrypted = 1;
inline constexpr std::uint16_t kFlagEncryptedDirectory = 2;
inline constexpr std::uint16_t kFlagSplit = 4;

inline constexpr std::uint8_t kCodecStore = 0;
inline constexpr std::uint8_t kCodecZstd = 1;
inline constexpr std::uint8_t kCodecXz = 2;

inline constexpr std::uint8_t kEntryFlagDirectory = 1;

struct Header {
    std::uint16_t version = kVersion;
    std::uint16_t flags = 0;
    std::uint8_t codec = 0;
    std::uint8_t cipher = 0;
    std::uint32_t blockSize = 0;
    std::uint32_t kdfOps = 0;
    std::uint32_t kdfMemKiB = 0;
    std::array<std::uint8_t, kSaltSize> salt{};
};

struct Footer {
    std::uint16_t version = kVersion;
    std::uint16_t flags = 0;
    std::uint64_t directoryOffset = 0;
    std::uint64_t directoryStoredLength = 0;
    std::uint64_t directoryRawLength = 0;
    std::uint64_t directoryHash = 0;
    std::uint64_t volumeSize = 0;
};

struct BlockRecord {
    std::uint8_t codec = 0;
    std::uint32_t rawSize = 0;
    std::uint64_t storedSize = 0;  // written as u32
    std::uint64_t hash = 0;        // XXH3-64 of the stored bytes
};

// The decoded directory, with each block's position in the archive.
struct Directory {
    std::vector<BlockRecord> blocks;
    std::vector<std::uint64_t> blockOffsets;
    std::vector<Entry> entries;
    std::uint64_t rawBytes = 0;
    std::uint64_t storedBytes = 0;
};

std::vector<std::uint8_t> encodeHeader(const Header& header);
std::vector<std::uint8_t> encodeFooter(const Footer& footer);

// The raw (uncompressed) directory. A name that is empty or longer than 65535 bytes throws
// kiv::KivError "bad entry path: " + name.
std::vector<std::uint8_t> encodeDirectory(std::span<const BlockRecord> blocks,
                                          std::span<const Entry> entries);

// Opening checks, each throwing the exception of its step. decodeHeader takes the first 40 bytes.
Header decodeHeader(std::span<const std::uint8_t> bytes);
Footer decodeFooter(std::span<const std::uint8_t> bytes, const Header& header);
void checkDirectoryLocation(const Footer& footer, std::uint64_t archiveLength);
// frame: the opened stored directory (a zstd frame), decoded while its records are read, so that
// memory is bounded by what the records describe: block records by the block data (each stores at
// least one byte), entries by the raw length. The checks of their steps, in order; a frame that
// does not decode to the raw length fails as "zstd block decode failed" first, as if it had been
// decoded before the records were read.
Directory decodeDirectory(std::span<const std::uint8_t> frame, const Header& header, const Footer& footer);

// Reads exactly n bytes at a logical offset of the archive, or throws.
using ReadAtFn = std::function<void(std::uint64_t offset, std::uint8_t* buffer, std::uint64_t n)>;
// Opens the stored directory when it is sealed and returns its zstd frame (the stored bytes as they
// are otherwise). Supplied by the reader, which owns the key.
using OpenDirectoryFn =
    std::function<std::vector<std::uint8_t>(const Header& header, std::vector<std::uint8_t> stored)>;

struct Layout {
    Header header;
    Footer footer;
    Directory directory;
};

// Every opening check in order: size, header, footer, directory location and checksum, then the
// directory itself. Reads only the header, the footer and the stored directory.
Layout readLayout(std::uint64_t archiveLength, const ReadAtFn& readAt, const OpenDirectoryFn& openDirectory);

}  // namespace kiv::format
