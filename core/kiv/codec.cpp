#include "kiv/codec.h"

#include <lzma.h>
#include <zstd.h>

#include <algorithm>
#include <optional>
#include <string>

#include "common/errors.h"
#include "kiv/buffer_pool.h"

namespace kiv {
namespace {

std::size_t compressZstd(std::span<const std::uint8_t> input, std::int32_t level,
                         std::span<std::uint8_t> out) {
    // Level 0 would mean zstd's default level; the format's range starts at 1.
    const int clamped = std::clamp<std::int32_t>(level, 1, ZSTD_maxCLevel());
    const std::size_t n = ZSTD_compress(out.data(), out.size(), input.data(), input.size(), clamped);
    if (ZSTD_isError(n)) {
        throw KivError(std::string("zstd compress: ") + ZSTD_getErrorName(n));
    }
    return n;
}

std::size_t compressXz(std::span<const std::uint8_t> input, std::int32_t level, std::span<std::uint8_t> out) {
    const auto preset = static_cast<std::uint32_t>(std::clamp<std::int32_t>(level, 0, 9));
    std::size_t written = 0;
    const lzma_ret result = lzma_easy_buffer_encode(preset, LZMA_CHECK_NONE, nullptr, input.data(),
                                                    input.size(), out.data(), &written, out.size());
    if (result != LZMA_OK) {
        throw KivError("lzma compress failed");
    }
    return written;
}

// The uncompressed size that an xz stream's index records, read from the stream's end without
// decoding anything; nothing when the end is not an xz footer with its index. Stream padding (zero
// bytes in fours after the footer) is allowed, as xz allows it.
std::optional<std::uint64_t> xzIndexedSize(std::span<const std::uint8_t> stored) {
    std::size_t end = stored.size();
    while (end >= 4 && stored[end - 1] == 0 && stored[end - 2] == 0 && stored[end - 3] == 0 &&
           stored[end - 4] == 0) {
        end -= 4;
    }
    if (end < 2 * LZMA_STREAM_HEADER_SIZE) {
        return std::nullopt;
    }
    lzma_stream_flags footer;
    if (lzma_stream_footer_decode(&footer, stored.data() + end - LZMA_STREAM_HEADER_SIZE) != LZMA_OK) {
        return std::nullopt;
    }
    const std::size_t indexEnd = end - LZMA_STREAM_HEADER_SIZE;
    if (footer.backward_size > indexEnd - LZMA_STREAM_HEADER_SIZE) {
        return std::nullopt;
    }
    lzma_index* index = nullptr;
    std::uint64_t memoryLimit = kXzDecoderMemoryLimit;
    std::size_t position = indexEnd - static_cast<std::size_t>(footer.backward_size);
    if (lzma_index_buffer_decode(&index, &memoryLimit, nullptr, stored.data(), &position, indexEnd) !=
        LZMA_OK) {
        return std::nullopt;
    }
    const std::uint64_t size = position == indexEnd ? lzma_index_uncompressed_size(index) : UINT64_MAX;
    lzma_index_end(index, nullptr);
    if (size == UINT64_MAX) {
        return std::nullopt;
    }
    return size;
}

}  // namespace

std::size_t compressBlockTo(std::uint8_t codec, std::span<const std::uint8_t> input, std::int32_t level,
                            std::span<std::uint8_t> out) {
    switch (codec) {
        case 0:
            if (out.size() < input.size()) {
                throw KivError("compress buffer too small");
            }
            std::copy(input.begin(), input.end(), out.begin());
            return input.size();
        case 1:
            return compressZstd(input, level, out);
        case 2:
            return compressXz(input, level, out);
        default:
            throw KivError("unknown codec");
    }
}

std::vector<std::uint8_t> compressBlock(std::uint8_t codec, std::span<const std::uint8_t> input,
                                        std::int32_t level) {
    if (codec > 2) {
        throw KivError("unknown codec");
    }
    std::vector<std::uint8_t> out(codec == 0 ? input.size() : compressBound(input.size()));
    out.resize(compressBlockTo(codec, input, level, out));
    out.shrink_to_fit();  // hold what the result needs, not the worst case
    return out;
}

std::size_t compressBound(std::size_t inputSize) {
    return std::max(ZSTD_compressBound(inputSize), lzma_stream_buffer_bound(inputSize));
}

std::uint64_t mostDecodedBytes(std::uint8_t codec, std::uint64_t payloadSize) {
    const auto expanded = [&](std::uint64_t factor) {
        return payloadSize > UINT64_MAX / factor ? UINT64_MAX : payloadSize * factor;
    };
    switch (codec) {
        case 0:
            return payloadSize;
        case 1:
            return expanded(kZstdMostExpansion);
        case 2:
            return expanded(kXzMostExpansion);
        default:
            return 0;
    }
}

void checkDecodable(std::uint8_t codec, std::span<const std::uint8_t> stored, std::uint64_t rawSize) {
    if (codec > 2) {
        throw Corrupted("unknown block codec");
    }
    if (codec == 0 && stored.size() != rawSize) {
        throw Corrupted("stored block size mismatch");
    }
    // A tiny frame may declare the largest block size; no codec expands that far.
    if (rawSize > mostDecodedBytes(codec, stored.size())) {
        throw Corrupted(codec == 1 ? "zstd block decode failed" : "lzma block decode failed");
    }
    // A frame must declare its size (the writer's always do), and an xz stream's index must
    // record it: a block header alone may claim up to the largest block size for a few bytes.
    if (codec == 1) {
        const unsigned long long declared = ZSTD_getFrameContentSize(stored.data(), stored.size());
        if (declared != rawSize) {
            throw Corrupted("zstd block decode failed");
        }
    }
    if (codec == 2 && xzIndexedSize(stored) != rawSize) {
        throw Corrupted("lzma block decode failed");
    }
}

namespace {

// Overwrites every byte of output, which checkDecodable has found to be the block's raw size.
void decodeChecked(std::uint8_t codec, std::span<const std::uint8_t> stored, std::span<std::uint8_t> output) {
    switch (codec) {
        case 0:
            std::copy(stored.begin(), stored.end(), output.begin());
            return;
        case 1: {
            const std::size_t n = ZSTD_decompress(output.data(), output.size(), stored.data(), stored.size());
            if (ZSTD_isError(n) || n != output.size()) {
                throw Corrupted("zstd block decode failed");
            }
            return;
        }
        default: {
            std::uint64_t memoryLimit = kXzDecoderMemoryLimit;
            std::size_t inPosition = 0;
            std::size_t outPosition = 0;
            const lzma_ret result =
                lzma_stream_buffer_decode(&memoryLimit, 0, nullptr, stored.data(), &inPosition, stored.size(),
                                          output.data(), &outPosition, output.size());
            if (result != LZMA_OK || outPosition != output.size()) {
                throw Corrupted("lzma block decode failed");
            }
            return;
        }
    }
}

}  // namespace

void decompressBlock(std::uint8_t codec, std::span<const std::uint8_t> stored,
                     std::vector<std::uint8_t>& output, std::uint64_t rawSize) {
    checkDecodable(codec, stored, rawSize);
    // Every byte is overwritten, so a reused buffer need not be cleared first.
    sizeFor(output, static_cast<std::size_t>(rawSize));
    decodeChecked(codec, stored, output);
}

void decompressBlockInto(std::uint8_t codec, std::span<const std::uint8_t> stored,
                         std::span<std::uint8_t> output) {
    checkDecodable(codec, stored, output.size());
    decodeChecked(codec, stored, output);
}

}  // namespace kiv
