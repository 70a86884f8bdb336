// Stored blocks of a few bytes that declare far more raw bytes than they hold: what a hostile
// archive puts behind block records of the largest size.
#pragma once

#include <lzma.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "support/files.h"

namespace kiv::test {

inline void succeeded(lzma_ret result) {
    if (result != LZMA_OK) {
        throw std::runtime_error("liblzma refused to build the stream");
    }
}

// A zstd frame of 13 bytes that declares claimed bytes and holds one RLE block of 1000.
inline Bytes zstdFrameDeclaring(std::uint32_t claimed) {
    Bytes frame{0x28, 0xB5, 0x2F, 0xFD, 0xA0};  // magic; 4-byte content size, single segment
    for (int i = 0; i < 4; ++i) {
        frame.push_back(static_cast<std::uint8_t>(claimed >> (8 * i)));
    }
    const std::uint32_t block = 1 | (1 << 1) | (1000 << 3);  // last, RLE, 1000 bytes
    for (int i = 0; i < 3; ++i) {
        frame.push_back(static_cast<std::uint8_t>(block >> (8 * i)));
    }
    frame.push_back('a');
    return frame;
}

// An xz stream of a few bytes whose index says that its one block holds claimed bytes.
inline Bytes xzStreamIndexing(std::uint64_t claimed) {
    lzma_stream_flags flags{};
    flags.version = 0;
    flags.check = LZMA_CHECK_NONE;
    Bytes stream(LZMA_STREAM_HEADER_SIZE);
    succeeded(lzma_stream_header_encode(&flags, stream.data()));
    const Bytes block(8, 0x11);  // never decoded: the index is read first
    stream.insert(stream.end(), block.begin(), block.end());
    lzma_index* index = lzma_index_init(nullptr);
    succeeded(lzma_index_append(index, nullptr, block.size(), claimed));
    Bytes encoded(lzma_index_size(index));
    std::size_t position = 0;
    succeeded(lzma_index_buffer_encode(index, encoded.data(), &position, encoded.size()));
    stream.insert(stream.end(), encoded.begin(), encoded.end());
    flags.backward_size = lzma_index_size(index);
    lzma_index_end(index, nullptr);
    Bytes footer(LZMA_STREAM_HEADER_SIZE);
    succeeded(lzma_stream_footer_encode(&flags, footer.data()));
    stream.insert(stream.end(), footer.begin(), footer.end());
    return stream;
}

struct ClaimingBlock {
    const char* label;
    std::uint8_t codec;
    Bytes stored;
    const char* message;  // what decoding it fails with
};

// One such block of every codec, each declaring claimed raw bytes in a few stored ones.
inline std::vector<ClaimingBlock> claimingBlocks(std::uint32_t claimed) {
    return {
        {"zstd frame declaring it", 1, zstdFrameDeclaring(claimed),
         "corrupted archive: zstd block decode failed"},
        {"xz index recording it", 2, xzStreamIndexing(claimed),
         "corrupted archive: lzma block decode failed"},
        {"unknown codec", 7, Bytes(20, 7), "corrupted archive: unknown block codec"},
    };
}

}  // namespace kiv::test
