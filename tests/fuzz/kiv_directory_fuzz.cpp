// The .kiv reader past its checksums: the input is a block area and a raw directory, and the
// harness wraps them in a valid header, a zstd-packed directory, the right block hashes and a
// footer that matches, so mutations reach the directory decoding and extraction instead of
// failing the directory or block checksum.
//
// Input: u16 length L of the block area, L bytes of blocks, then the raw directory.
#include <xxhash.h>
#include <zstd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/little_endian.h"
#include "tests/fuzz/fuzz_scratch.h"
#include "tests/fuzz/kiv_exercise.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kHeaderSize = 40;
constexpr std::size_t kBlockRecordSize = 17;

Bytes header() {
    Bytes out = {0x4B, 0x49, 0x56, 0x01};
    kiv::appendU16LE(out, 1);      // version
    kiv::appendU16LE(out, 0);      // flags
    out.push_back(1);              // codec
    out.push_back(0);              // cipher
    kiv::appendU16LE(out, 0);      // reserved
    kiv::appendU32LE(out, 65536);  // block size
    out.resize(kHeaderSize, 0);    // KDF fields and salt
    return out;
}

// Gives every block record whose stored bytes lie inside the area the hash of those bytes.
void fixBlockHashes(Bytes& directory, const std::uint8_t* blocks, std::size_t blocksSize) {
    if (directory.size() < 8) {
        return;
    }
    std::size_t offset = 0;
    for (std::size_t at = 8; at + kBlockRecordSize <= directory.size(); at += kBlockRecordSize) {
        const std::size_t stored = kiv::loadLE<std::uint32_t>(directory.data() + at + 5);
        if (stored > blocksSize - offset) {
            return;
        }
        const std::uint64_t hash = XXH3_64bits(blocks + offset, stored);
        kiv::storeLE(directory.data() + at + 9, hash);
        offset += stored;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::size_t blocksSize = std::min<std::size_t>(data[0] | (data[1] << 8), size - 2);
    const std::uint8_t* blocks = data + 2;
    Bytes directory(blocks + blocksSize, data + size);
    fixBlockHashes(directory, blocks, blocksSize);

    Bytes stored(ZSTD_compressBound(directory.size()));
    stored.resize(ZSTD_compress(stored.data(), stored.size(), directory.data(), directory.size(), 1));

    Bytes archive = header();
    archive.insert(archive.end(), blocks, blocks + blocksSize);
    const std::uint64_t directoryOffset = archive.size();
    archive.insert(archive.end(), stored.begin(), stored.end());
    const Bytes footerMagic = {0x4B, 0x49, 0x56, 0xFE};
    archive.insert(archive.end(), footerMagic.begin(), footerMagic.end());
    kiv::appendU16LE(archive, 1);
    kiv::appendU16LE(archive, 0);
    kiv::appendU64LE(archive, directoryOffset);
    kiv::appendU64LE(archive, stored.size());
    kiv::appendU64LE(archive, directory.size());
    kiv::appendU64LE(archive, XXH3_64bits(stored.data(), stored.size()));
    kiv::appendU64LE(archive, 0);  // volume size

    auto& scratch = kiv::fuzz::Scratch::instance();
    kiv::fuzz::exerciseKivArchive(scratch.write(archive.data(), archive.size(), "input.kiv"));
    return 0;
}
