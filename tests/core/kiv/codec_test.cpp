#include "kiv/codec.h"

#include <gtest/gtest.h>
#include <lzma.h>
#include <zstd.h>

#include "common/errors.h"
#include "support/expect_error.h"
#include "support/files.h"
#include "tests/core/kiv/claiming_blocks.h"

namespace kiv {
namespace {

using test::Bytes;
using test::zstdFrameDeclaring;

TEST(Codec, RoundTripsEveryCodecAndSize) {
    const std::size_t sizes[] = {1, 2, 100, 65535, 65536, 65537, 300000};
    for (std::uint8_t codec : {0, 1, 2}) {
        for (std::size_t size : sizes) {
            for (const Bytes& input : {test::textBytes(size), test::randomBytes(size, size)}) {
                const Bytes stored = compressBlock(codec, input, 3);
                // The old content must be replaced: a decoder that appended to it would fail here.
                Bytes out{1, 2, 3};
                decompressBlock(codec, stored, out, input.size());
                EXPECT_EQ(out, input) << "codec " << int(codec) << " size " << size;
            }
        }
    }
}

TEST(Codec, CompressibleDataShrinksAndRandomDataDoesNot) {
    const Bytes text = test::textBytes(200000);
    const Bytes noise = test::randomBytes(200000);
    for (std::uint8_t codec : {1, 2}) {
        EXPECT_LT(compressBlock(codec, text, 3).size(), text.size() / 4);
        // Noise has nothing to squeeze out, so the framing makes the result at least as long as
        // the input.
        EXPECT_GE(compressBlock(codec, noise, 3).size(), noise.size());
    }
}

// The frame header of a zstd frame records the level only indirectly; comparing with the library's
// own output at the clamped level shows which level was used.
TEST(Codec, LevelsAreClamped) {
    const Bytes input = test::textBytes(100000);
    const auto zstdAt = [&](int level) {
        Bytes out(ZSTD_compressBound(input.size()));
        // The return value is the length written and trims the worst-case buffer to the frame. An
        // error code would be a number so large that resize throws.
        out.resize(ZSTD_compress(out.data(), out.size(), input.data(), input.size(), level));
        return out;
    };
    // Zero must be raised to 1 as well, because zstd itself takes level 0 to mean its default
    // level.
    EXPECT_EQ(compressBlock(1, input, 0), zstdAt(1));
    EXPECT_EQ(compressBlock(1, input, -7), zstdAt(1));
    EXPECT_EQ(compressBlock(1, input, 30), zstdAt(22));

    const auto xzAt = [&](std::uint32_t preset) {
        Bytes out(lzma_stream_buffer_bound(input.size()));
        std::size_t n = 0;
        // The check type is written into the stream, so it has to be the one compressBlock uses or
        // the bytes would differ.
        lzma_easy_buffer_encode(preset, LZMA_CHECK_NONE, nullptr, input.data(), input.size(), out.data(), &n,
                                out.size());
        out.resize(n);
        return out;
    };
    // The xz presets run from 0 to 9, so -5 becomes 0 and 12 becomes 9.
    EXPECT_EQ(compressBlock(2, input, -5), xzAt(0));
    EXPECT_EQ(compressBlock(2, input, 12), xzAt(9));
}

TEST(Codec, XzStreamHasNoIntegrityCheck) {
    const Bytes stored = compressBlock(2, test::textBytes(1000), 6);
    // Six magic bytes fill indexes 0 to 5 and the two flag bytes follow at 6 and 7; the low four
    // bits of the second name the check.
    ASSERT_GT(stored.size(), 8u);
    EXPECT_EQ(stored[7] & 0x0F, LZMA_CHECK_NONE);  // stream flags, second byte
}

// One way to spoil a block: damage changes the stored bytes, rawSizeDelta changes the size claimed
// for them. Each case uses one of the two and leaves the other neutral.
struct DecodeFailure {
    std::uint8_t codec;
    std::function<Bytes(Bytes)> damage;
    std::int64_t rawSizeDelta;
    const char* message;
};

TEST(Codec, DamagedOrMisSizedBlocksFailWithTheCodecsMessage) {
    const Bytes input = test::textBytes(1000);
    const auto same = [](Bytes b) { return b; };
    const auto truncate = [](Bytes b) {
        b.resize(b.size() / 2);
        return b;
    };
    // Tried with codec 2 only. A flip in a codec 0 block keeps its length, and decompressBlock is
    // given no hash that could reveal it.
    const auto flip = [](Bytes b) {
        b[b.size() / 2] ^= 0x55;
        return b;
    };
    const DecodeFailure cases[] = {
        {0, truncate, 0, "corrupted archive: stored block size mismatch"},
        {1, same, -1, "corrupted archive: zstd block decode failed"},
        {1, same, +1, "corrupted archive: zstd block decode failed"},
        {1, truncate, 0, "corrupted archive: zstd block decode failed"},
        {2, same, -1, "corrupted archive: lzma block decode failed"},
        {2, same, +1, "corrupted archive: lzma block decode failed"},
        {2, truncate, 0, "corrupted archive: lzma block decode failed"},
        {2, flip, 0, "corrupted archive: lzma block decode failed"},
    };
    for (const auto& c : cases) {
        const Bytes stored = c.damage(compressBlock(c.codec, input, 3));
        Bytes out;
        try {
            // The signed delta is added to an unsigned size, and the sum wraps as wanted: 1000 and
            // -1 give 999.
            decompressBlock(c.codec, stored, out, input.size() + c.rawSizeDelta);
            ADD_FAILURE() << "codec " << int(c.codec) << " decoded";
        } catch (const Corrupted& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// Codec 0 has no framing, so the length is all that can be compared.
TEST(Codec, StoredSizeMismatchBy99Of100) {
    Bytes out;
    EXPECT_THROW(decompressBlock(0, Bytes(99, 7), out, 100), Corrupted);
}

// The same bad number gives two kinds of error: a plain KivError when compressing, where no
// archive is at fault, and Corrupted when decompressing.
TEST(Codec, UnknownCodec) {
    Bytes out;
    try {
        compressBlock(3, Bytes(10), 1);
        FAIL();
    } catch (const Corrupted&) {
        FAIL() << "compressing reports a writer error";
    } catch (const KivError& e) {
        EXPECT_STREQ(e.what(), "unknown codec");
    }
    try {
        decompressBlock(3, Bytes(10), out, 10);
        FAIL();
    } catch (const Corrupted& e) {
        EXPECT_STREQ(e.what(), "corrupted archive: unknown block codec");
    }
}

// A few stored bytes may claim up to a 1 GiB block: the claim is checked against what the data
// itself declares (the zstd frame's size, the xz index) before the output is allocated.
TEST(Codec, ClaimedSizesAreCheckedBeforeTheOutputIsAllocated) {
    const Bytes input = test::textBytes(1000);
    constexpr std::uint64_t kClaimed = 1ULL << 30;

    ZSTD_CCtx* context = ZSTD_createCCtx();
    // By default zstd writes the content size into the frame. Clearing the flag leaves it out, so
    // the decoder has nothing to compare a claim with.
    ZSTD_CCtx_setParameter(context, ZSTD_c_contentSizeFlag, 0);
    Bytes undeclared(ZSTD_compressBound(input.size()));
    undeclared.resize(
        ZSTD_compress2(context, undeclared.data(), undeclared.size(), input.data(), input.size()));
    ZSTD_freeCCtx(context);
    // Without this the first two cases could pass for another reason than the missing size.
    ASSERT_EQ(ZSTD_getFrameContentSize(undeclared.data(), undeclared.size()), ZSTD_CONTENTSIZE_UNKNOWN);

    // The second case claims the right size and must fail all the same: a frame that does not
    // declare its size is refused, not just one that declares another.
    const struct {
        const char* label;
        std::uint8_t codec;
        Bytes stored;
        std::uint64_t rawSize;
        const char* message;
    } cases[] = {
        {"zstd frame without its size", 1, undeclared, kClaimed,
         "corrupted archive: zstd block decode failed"},
        {"zstd frame without its size, right claim", 1, undeclared, input.size(),
         "corrupted archive: zstd block decode failed"},
        {"zstd frame of another size", 1, compressBlock(1, input, 3), kClaimed,
         "corrupted archive: zstd block decode failed"},
        {"xz stream of another size", 2, compressBlock(2, input, 0), kClaimed,
         "corrupted archive: lzma block decode failed"},
        {"xz stream without its index", 2,
         [&] {
             Bytes cut = compressBlock(2, input, 0);
             // The last 12 bytes are the stream footer, which says how long the index before it
             // is; without it the index cannot be found from the end.
             cut.resize(cut.size() - 12);
             return cut;
         }(),
         input.size(), "corrupted archive: lzma block decode failed"},
    };
    for (const auto& c : cases) {
        Bytes out;
        try {
            decompressBlock(c.codec, c.stored, out, c.rawSize);
            ADD_FAILURE() << c.label << ": decoded";
        } catch (const Corrupted& e) {
            EXPECT_STREQ(e.what(), c.message) << c.label;
        }
        // Capacity is checked, not size, because a vector that was resized and then cleared would
        // be empty but still hold its memory.
        EXPECT_EQ(out.capacity(), 0u) << c.label << ": the claimed size was allocated";
    }

    // xz allows zero padding after a stream; the index is still found.
    Bytes padded = compressBlock(2, input, 0);
    // Padding has to be a multiple of four bytes, so eight zeros are valid.
    padded.insert(padded.end(), 8, 0);
    Bytes out;
    decompressBlock(2, padded, out, input.size());
    EXPECT_EQ(out, input);
}

// A frame or an index may declare as much as the block record claims; no codec expands a few
// bytes that far, so such a block is refused before its output is allocated.
TEST(Codec, ClaimsBeyondTheCodecsLargestExpansionAreRefusedBeforeAllocating) {
    constexpr std::uint32_t kClaimed = 1U << 30;
    for (const auto& c : test::claimingBlocks(kClaimed)) {
        SCOPED_TRACE(c.label);
        ASSERT_LT(c.stored.size(), 64u);
        Bytes out;
        test::expectKivError([&] { decompressBlock(c.codec, c.stored, out, kClaimed); }, c.message);
        EXPECT_EQ(out.capacity(), 0u) << "the claimed size was allocated";
    }
    // What the frame really holds is within the bound and decodes.
    Bytes out;
    decompressBlock(1, zstdFrameDeclaring(1000), out, 1000);
    EXPECT_EQ(out, Bytes(1000, 'a'));
}

TEST(Codec, LargestExpansionCoversWhatTheEncodersReach) {
    const Bytes zeros(8 << 20, 0);
    for (const std::uint8_t codec : {0, 1, 2}) {
        for (const std::int32_t level : {1, 9, 19}) {
            const Bytes stored = codec == 0 ? zeros : compressBlock(codec, zeros, level);
            EXPECT_LE(zeros.size(), mostDecodedBytes(codec, stored.size()))
                << int(codec) << " at level " << level << ": " << stored.size() << " bytes";
        }
    }
    EXPECT_EQ(mostDecodedBytes(0, 100), 100u);
    EXPECT_EQ(mostDecodedBytes(3, 100), 0u);
    EXPECT_EQ(mostDecodedBytes(1, UINT64_MAX), UINT64_MAX);
}

// Reads one xz variable-length integer at pos and advances pos.
std::uint64_t readVli(const Bytes& b, std::size_t& pos) {
    // Each byte carries seven bits, lowest group first, and a set top bit means another byte
    // follows: 0xAC 0x02 gives 0x2C + (2 << 7) = 300.
    std::uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t byte = b.at(pos++);
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) {
            return value;
        }
    }
}

// A valid .xz block whose header is then made to ask for an LZMA2 dictionary of 4 GiB: the decoder
// must refuse it under its memory limit rather than try to allocate it.
TEST(Codec, XzDecoderMemoryIsBounded) {
    const Bytes input = test::textBytes(1000);
    Bytes stored = compressBlock(2, input, 0);
    const std::size_t headerStart = 12;
    // The block header follows the 12-byte stream header. Its first byte holds the size in units
    // of four, less one: 2 stands for (2 + 1) * 4 = 12 bytes.
    const std::size_t headerSize = (stored.at(headerStart) + 1u) * 4u;
    const std::uint8_t flags = stored.at(headerStart + 1);
    std::size_t pos = headerStart + 2;
    // The two flag bits announce the optional compressed and uncompressed sizes, in this order.
    // They must be stepped over to reach the filter list.
    if (flags & 0x40) {
        readVli(stored, pos);
    }
    if (flags & 0x80) {
        readVli(stored, pos);
    }
    ASSERT_EQ(readVli(stored, pos), LZMA_FILTER_LZMA2);
    // LZMA2 has one byte of properties, the dictionary size, so pos now stands on it.
    ASSERT_EQ(readVli(stored, pos), 1u);
    stored.at(pos) = 40;  // the largest dictionary LZMA2 can name
    // The header ends in a CRC32 of the bytes before it, low byte first. Left as it was, it would
    // make the decoder refuse the header for its checksum and the memory limit would go untested.
    const std::uint32_t crc = lzma_crc32(stored.data() + headerStart, headerSize - 4, 0);
    for (int i = 0; i < 4; ++i) {
        stored.at(headerStart + headerSize - 4 + i) = static_cast<std::uint8_t>(crc >> (8 * i));
    }
    Bytes out;
    try {
        decompressBlock(2, stored, out, input.size());
        FAIL() << "a 4 GiB dictionary was accepted";
    } catch (const Corrupted& e) {
        EXPECT_STREQ(e.what(), "corrupted archive: lzma block decode failed");
    }
    // The same block with its real header still decodes: only the memory limit refused it.
    Bytes fine;
    decompressBlock(2, compressBlock(2, input, 0), fine, input.size());
    EXPECT_EQ(fine, input);
}

}  // namespace
}  // namespace kiv
