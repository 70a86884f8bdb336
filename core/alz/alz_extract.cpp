// Extracting ALZ entries: selection, the safe-path gate, decryption, decompression and the
// size and CRC-32 checks, chunk by chunk on the calling thread.
#include <zlib.h>

#include <set>
#include <vector>

#include "alz/alz_reader.h"
#include "alz/entry_decoder.h"
#include "alz/saturating_add.h"
#include "alz/zip_crypto.h"
#include "common/entry_selection.h"
#include "common/errors.h"
#include "common/output_file.h"
#include "common/paths.h"

namespace kiv {
namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kChunk = 256 * 1024;
constexpr std::uint8_t kDataDescriptorBit = 0x08;

// The last byte of the decrypted encryption header repeats a byte the header already holds.
std::uint8_t passwordCheckByte(const AlzEntry& entry) {
    // With the bit set the byte to match is bits 8 to 15 of the DOS time; otherwise it is the top
    // byte of the CRC, so a CRC of 0x12345678 expects 0x12.
    if ((entry.descriptor & kDataDescriptorBit) != 0) {
        return static_cast<std::uint8_t>(entry.dosTime >> 8);
    }
    return static_cast<std::uint8_t>(entry.crc >> 24);
}

}  // namespace

void AlzReader::extractAll(const fs::path& dest, const ProgressFn& progress) const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const AlzEntry& entry : entries_) {
        names.push_back(entry.name);
    }
    // Naming every entry sends a full extraction through the same checks as a partial one.
    extractEntries(names, dest, progress);
}

void AlzReader::extractEntries(const std::vector<std::string>& names, const fs::path& dest,
                               const ProgressFn& progress) const {
    DestinationTree tree(dest);
    const EntrySelection selection(names, entries_);
    std::vector<const AlzEntry*> selected;
    std::uint64_t total = 0;
    for (const AlzEntry& entry : entries_) {
        if (selection.selects(entry.name)) {
            selected.push_back(&entry);
            if (!entry.isDir) {
                // The sizes are the archive's own claims, so their sum is capped instead of
                // wrapping round.
                total = saturatingAdd(total, entry.size);
            }
        }
    }

    std::uint64_t done = 0;
    for (const AlzEntry* entry : selected) {
        const fs::path relative = pathFromUtf8(entry->name);
        // Each path is checked just before its entry is handled, so entries ahead of an unsafe one
        // have already been extracted when this throws.
        if (!isSafeRelativePath(relative)) {
            throw Corrupted("unsafe entry path: " + entry->name);
        }
        if (entry->isDir) {
            tree.folder(relative, entry->name);
        } else {
            extractEntry(*entry, tree, relative, done, total, progress);
        }
    }
}

void AlzReader::extractEntry(const AlzEntry& entry, DestinationTree& tree, const fs::path& relative,
                             std::uint64_t& done, std::uint64_t total, const ProgressFn& progress) const {
    ZipCryptoKeys keys;
    if (entry.encrypted) {
        if (password.empty()) {
            throw MissingPassword();
        }
        keys = initZipCryptoKeys(password);
        std::array<std::uint8_t, 12> header = entry.encryptionHeader;
        zipDecrypt(keys, header);
        if (header.back() != passwordCheckByte(entry)) {
            throw BadPassword();
        }
    }
    const std::unique_ptr<EntryDecoder> decoder = makeEntryDecoder(entry.method, entry.name);
    OutputFile file(tree.file(relative, entry.name), entry.name);
    std::vector<std::uint8_t> input(kChunk);
    uLong crc = crc32(0, nullptr, 0);
    std::uint64_t remaining = entry.compressedSize;
    std::uint64_t offset = entry.dataOffset;
    std::uint64_t written = 0;
    const DecodedSink sink = [&](std::span<const std::uint8_t> bytes) {
        file.write(bytes);
        crc = crc32(crc, bytes.data(), static_cast<uInt>(bytes.size()));
        written += bytes.size();
        if (written > entry.size) {
            throw Corrupted("size mismatch: " + entry.name);
        }
    };
    bool ended = false;
    while (remaining > 0 && !ended) {
        const std::uint64_t n = std::min(kChunk, remaining);
        readAt(offset, input.data(), n);
        offset += n;
        remaining -= n;
        const std::span<std::uint8_t> chunk(input.data(), static_cast<std::size_t>(n));
        if (entry.encrypted) {
            zipDecrypt(keys, chunk);
        }
        ended = decoder->feed(chunk, sink);
        if (progress) {
            progress(saturatingAdd(done, written), total);
        }
    }
    // Checked while the file is open, so that a cut-short file or what a wrong password decrypted
    // is removed with it; a complete file whose CRC differs stays, as the .kiv reader keeps one,
    // unless it would replace a file that was there.
    if (written != entry.size) {
        throw Corrupted("size mismatch: " + entry.name);
    }
    const bool crcMatches = static_cast<std::uint32_t>(crc) == entry.crc;
    if (!crcMatches && entry.encrypted) {
        throw BadPassword();
    }
    if (!crcMatches) {
        file.closeWithoutReplacing();
        throw Corrupted("CRC mismatch: " + entry.name);
    }
    file.close();
    done = saturatingAdd(done, written);
}

}  // namespace kiv
