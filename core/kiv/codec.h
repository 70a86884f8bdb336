// Whole-buffer block codecs: 0 store, 1 zstd, 2 xz. Stateless; safe on any number of threads.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kiv {

// The compressed form of input. zstd levels clamp to 1..22, xz presets to 0..9. Throws kiv::KivError
// ("zstd compress: <name>", "lzma compress failed", "unknown codec").
std::vector<std::uint8_t> compressBlock(std::uint8_t codec, std::span<const std::uint8_t> input,
                                        std::int32_t level);

// The same into out, which must hold compressBound(input.size()) bytes; returns the compressed size.
// For callers that manage their own buffers.
std::size_t compressBlockTo(std::uint8_t codec, std::span<const std::uint8_t> input, std::int32_t level,
                            std::span<std::uint8_t> out);

// The most bytes that compressing inputSize bytes with any codec can take.
std::size_t compressBound(std::size_t inputSize);

// Resizes output to rawSize and fills it; the block must decode to exactly rawSize bytes, else
// kiv::Corrupted with the codec's message.
void decompressBlock(std::uint8_t codec, std::span<const std::uint8_t> stored,
                     std::vector<std::uint8_t>& output, std::uint64_t rawSize);
// The same into output, whose size is the raw size the block must decode to (memory that is
// already there, such as the block's place in its output file).
void decompressBlockInto(std::uint8_t codec, std::span<const std::uint8_t> stored,
                         std::span<std::uint8_t> output);

// The checks that need no output, made before any is allocated: kiv::Corrupted with the codec's
// message when stored cannot decode to rawSize (an unknown codec, a stored size that differs, more
// than the codec's largest expansion, a zstd frame or xz index that declares another size).
void checkDecodable(std::uint8_t codec, std::span<const std::uint8_t> stored, std::uint64_t rawSize);

// The most raw bytes that payloadSize stored bytes of codec can decode to: a stored block is its own
// raw form, zstd and xz have a largest expansion (below), an unknown codec decodes to nothing. A
// block record that declares more is damaged, which is known before anything is allocated.
std::uint64_t mostDecodedBytes(std::uint8_t codec, std::uint64_t payloadSize);

// zstd's densest block is an RLE block: a 3-byte header and one byte stand for at most 128 KiB.
inline constexpr std::uint64_t kZstdMostExpansion = (128 * 1024) / 4;
// xz's densest data is LZMA2 repeating its longest match (273 bytes), which takes at least 14
// range-coder decisions of at least -log2(2017/2048) bits each: under 7100 raw bytes per byte.
inline constexpr std::uint64_t kXzMostExpansion = 8192;

// The most memory the xz decoder may take for one block: what the writer's presets need, with room
// to spare, so that a hostile block header cannot make the decoder allocate without bound.
inline constexpr std::uint64_t kXzDecoderMemoryLimit = 256ULL << 20;

}  // namespace kiv
