// The state of an open kiv::Reader, shared by its opening and its two extraction paths.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "kiv/archive_in.h"
#include "kiv/crypto.h"
#include "kiv/format.h"
#include "kiv/reader.h"

namespace kiv {

struct Reader::Impl {
    Impl(const std::filesystem::path& archive, const ReadOptions& options)
        : input(archive, options.embeddedOffset, options.embeddedLength),
          password(options.password),
          threads(options.threads) {}

    // Reads the stored bytes of block i from the archive into stored (resized to fit).
    void readStoredBlock(std::uint64_t i, std::vector<std::uint8_t>& stored);
    // Checks the stored bytes of block i and decodes them into raw. Both buffers may be reused
    // afterwards: stored then holds whatever buffer raw's old storage was swapped into.
    void decodeBlock(std::uint64_t i, std::vector<std::uint8_t>& stored,
                     std::vector<std::uint8_t>& raw) const;
    // The same into raw, which holds exactly the block's raw size (its place in an output file).
    void decodeBlockInto(std::uint64_t i, std::vector<std::uint8_t>& stored,
                         std::span<std::uint8_t> raw) const;
    // Whether block i's stored bytes are its raw bytes: stored, in an archive without encryption.
    bool storedAsRaw(std::uint64_t i) const;
    // For such a block: reads it straight into raw, which holds exactly its size, and checks it
    // (kiv::Corrupted as decodeBlock), so no buffer of its own is in flight.
    void readRawBlockInto(std::uint64_t i, std::span<std::uint8_t> raw);
    // Whether block i's stored bytes can decode to its declared raw size at all (its codec's
    // largest expansion allows it). Known from the directory alone, before the block is read.
    bool mayProduceRawSize(std::uint64_t i) const;
    // kiv::Corrupted "block checksum mismatch" unless stored are block i's stored bytes.
    void checkStoredHash(std::uint64_t i, std::span<const std::uint8_t> stored) const;
    // The stored bytes of block i once their hash is checked, opened into opened when the archive
    // is encrypted: what the block's codec decodes.
    std::span<const std::uint8_t> checkedPayload(std::uint64_t i, std::vector<std::uint8_t>& stored,
                                                 std::vector<std::uint8_t>& opened) const;
    void deriveKeyOnce();
    // Proves the key before an extraction writes anything: opens block i when only the blocks are
    // sealed (an encrypted directory proved it at opening). kiv::BadPassword when it does not open.
    void checkKeyWith(std::uint64_t i);

    ArchiveIn input;
    std::string password;
    std::uint32_t threads;
    ArchiveInfo info;
    format::Header header;
    format::Directory directory;
    ArchiveKey key;
    bool keyDerived = false;
};

}  // namespace kiv
