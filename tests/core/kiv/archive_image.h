// Builds .kiv archive bytes field by field, so a test can produce exactly the inconsistency it
// wants while everything else stays valid (hashes and lengths are recomputed unless overridden).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/little_endian.h"
#include "kiv/codec.h"
#include "kiv/format.h"
#include "kiv/hash.h"
#include "support/files.h"

namespace kiv::test {

// The values are written as given: nothing compares them with the block data, so a test can claim
// a wrong size or hash here.
struct RawBlock {
    std::uint8_t codec = 0;
    std::uint32_t rawSize = 0;
    std::uint32_t storedSize = 0;
    std::uint64_t hash = 0;
};

// Appends directory fields in the order of the calls, so the caller must keep to block count,
// blocks, entry count, entries. The counts are not compared with the number of block() and entry()
// calls and may disagree on purpose.
class DirectoryBytes {
  public:
    DirectoryBytes& blockCount(std::uint64_t n) { return u64(n); }
    DirectoryBytes& block(const RawBlock& b) {
        bytes.push_back(b.codec);
        appendU32LE(bytes, b.rawSize);
        appendU32LE(bytes, b.storedSize);
        appendU64LE(bytes, b.hash);
        return *this;
    }
    DirectoryBytes& entryCount(std::uint64_t n) { return u64(n); }
    // A record takes 43 bytes plus the name, so 48 for "a.txt". The name's length is cut to 16
    // bits while the name itself is written whole.
    DirectoryBytes& entry(const std::string& name, bool isDir, std::uint64_t size, std::uint64_t block,
                          std::uint32_t offset, std::uint64_t contentHash, std::int64_t mtimeMs = 0) {
        appendU16LE(bytes, static_cast<std::uint16_t>(name.size()));
        bytes.insert(bytes.end(), name.begin(), name.end());
        bytes.push_back(isDir ? 1 : 0);
        appendU32LE(bytes, 0);
        // The cast keeps the bits of a negative time: -1 becomes eight 0xFF bytes.
        appendU64LE(bytes, static_cast<std::uint64_t>(mtimeMs));
        appendU64LE(bytes, size);
        appendU64LE(bytes, block);
        appendU32LE(bytes, offset);
        appendU64LE(bytes, contentHash);
        return *this;
    }
    DirectoryBytes& u64(std::uint64_t v) {
        appendU64LE(bytes, v);
        return *this;
    }
    Bytes bytes;
};

struct ArchiveImage {
    format::Header header = [] {
        format::Header h;
        h.blockSize = 65536;
        return h;
    }();
    Bytes blockData;     // the stored blocks, back to back
    Bytes rawDirectory;  // before compression
    // Runs after the footer is filled in, so what it sets replaces the computed value.
    std::function<void(format::Footer&)> patchFooter;
    // Runs before the stored length and hash are taken, so damage made here still gets a matching
    // hash in the footer.
    std::function<void(Bytes&)> patchStoredDirectory;

    // An archive of one stored block holding "hello" as file a.txt.
    static ArchiveImage oneFile() {
        ArchiveImage image;
        const std::string content = "hello";
        image.blockData.assign(content.begin(), content.end());
        // Codec 0 stores the content as it is, so one hash serves for both the block and the file.
        const std::uint64_t hash = xxh3(image.blockData);
        image.rawDirectory = DirectoryBytes()
                                 .blockCount(1)
                                 .block({0, 5, 5, hash})
                                 .entryCount(1)
                                 .entry("a.txt", false, 5, 0, 0, hash)
                                 .bytes;
        return image;
    }

    // Joins header, blocks, compressed directory and footer. The directory is compressed with
    // codec 1 whatever codecs its blocks name.
    Bytes build() const {
        Bytes stored = compressBlock(1, rawDirectory, 9);
        if (patchStoredDirectory) {
            patchStoredDirectory(stored);
        }
        format::Footer footer;
        footer.version = header.version;
        footer.flags = header.flags;
        // The directory follows the blocks directly; for oneFile() it starts at kHeaderSize + 5.
        footer.directoryOffset = format::kHeaderSize + blockData.size();
        footer.directoryStoredLength = stored.size();
        footer.directoryRawLength = rawDirectory.size();
        footer.directoryHash = xxh3(stored);
        if (patchFooter) {
            patchFooter(footer);
        }
        Bytes out = format::encodeHeader(header);
        out.insert(out.end(), blockData.begin(), blockData.end());
        out.insert(out.end(), stored.begin(), stored.end());
        const Bytes footerBytes = format::encodeFooter(footer);
        out.insert(out.end(), footerBytes.begin(), footerBytes.end());
        return out;
    }
};

}  // namespace kiv::test
