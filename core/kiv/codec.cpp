#include "kiv/codec.h"

#include <lzma.h>
#include <zstd.h>

#include <algorithm>
#include <string>

#include "common/errors.h"

namespace kiv {
namespace {

std::vector<std::uint8_t> compressZstd(std::span<const std::uint8_t> input, std::int32_t level) {
    // Level 0 would mean zstd's default level; the format's range starts at 1.
    const int clamped = std::clamp<std::int32_t>(level, 1, ZSTD_maxCLevel());
    std::vector<std::uint8_t> out(ZSTD_compressBound(input.size()));
    const std::size_t n = ZSTD_compress(out.data(), out.size(), input.data(), input.size(), clamped);
    if (ZSTD_isError(n)) {
        throw KivError(std::string("zstd compress: ") + ZSTD_getErrorName(n));
    }
    out.resize(n);
    out.shrink_to_fit();  // blocks wait in the pipeline: hold what they need, not the worst case
    return out;
}

std::vector<std::uint8_t> compressXz(std::span<const std::uint8_t> input, std::int32_t level) {
    const auto preset = static_cast<std::uint32_t>(std::clamp<std::int32_t>(level, 0, 9));
    std::vector<std::uint8_t> out(lzma_stream_buffer_bound(input.size()));
    std::size_t written = 0;
    const lzma_ret result = lzma_easy_buffer_encode(preset, LZMA_CHECK_NONE, nullptr, input.data(),
                                                    input.size(), out.data(), &written, out.size());
    if (result != LZMA_OK) {
        throw KivError("lzma compress failed");
    }
    out.resize(written);
    out.shrink_to_fit();
    return out;
}

}  // namespace

std::vector<std::uint8_t> compressBlock(std::uint8_t codec, std::span<const std::uint8_t> input,
                                        std::int32_t level) {
    switch (codec) {
        case 0:
            return std::vector<std::uint8_t>(input.begin(), input.end());
        case 1:
            return compressZstd(input, level);
        case 2:
            return compressXz(input, level);
        default:
            throw KivError("unknown codec");
    }
}

void decompressBlock(std::uint8_t codec, std::span<const std::uint8_t> stored,
                     std::vector<std::uint8_t>& output, std::uint64_t rawSize) {
    if (codec > 2) {
        throw Corrupted("unknown block codec");
    }
    // Checks that need no output first, so a damaged record cannot make us allocate its raw size.
    if (codec == 0 && stored.size() != rawSize) {
        throw Corrupted("stored block size mismatch");
    }
    if (codec == 1) {
        const unsigned long long declared = ZSTD_getFrameContentSize(stored.data(), stored.size());
        if (declared == ZSTD_CONTENTSIZE_ERROR ||
            (declared != ZSTD_CONTENTSIZE_UNKNOWN && declared != rawSize)) {
            throw Corrupted("zstd block decode failed");
        }
    }
    output.assign(static_cast<std::size_t>(rawSize), 0);
    switch (codec) {
        case 0:
            if (stored.size() != rawSize) {
                throw Corrupted("stored block size mismatch");
            }
            std::copy(stored.begin(), stored.end(), output.begin());
            return;
        case 1: {
            const std::size_t n = ZSTD_decompress(output.data(), output.size(), stored.data(), stored.size());
            if (ZSTD_isError(n) || n != rawSize) {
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
            if (result != LZMA_OK || outPosition != rawSize) {
                throw Corrupted("lzma block decode failed");
            }
            return;
        }
    }
}

}  // namespace kiv
