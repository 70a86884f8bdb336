/*
 * Converts the trailer between its fields and 32 little-endian bytes, and works out from those
 * fields where the payload regions lie. Decoding checks only the magic, so the lengths it returns
 * are raw input until locateSfxPayload has held them against the real file size.
 */
#include "sfx/sfx_trailer.h"

#include <algorithm>

#include "common/little_endian.h"

namespace kiv {

// The version sits at offset 0, the metadata, table and archive lengths at 4, 12 and 20, and the
// magic at 28. decodeSfxTrailer reads the same offsets, so the two must change together.
std::array<std::uint8_t, kSfxTrailerSize> encodeSfxTrailer(const SfxTrailer& trailer) {
    std::array<std::uint8_t, kSfxTrailerSize> bytes{};
    storeLE<std::uint32_t>(bytes.data(), trailer.formatVersion);
    storeLE<std::uint64_t>(bytes.data() + 4, trailer.metadataLength);
    storeLE<std::uint64_t>(bytes.data() + 12, trailer.resourceTableLength);
    storeLE<std::uint64_t>(bytes.data() + 20, trailer.archiveLength);
    std::copy(kSfxTrailerMagic.begin(), kSfxTrailerMagic.end(), bytes.begin() + 28);
    return bytes;
}

std::optional<SfxTrailer> decodeSfxTrailer(std::span<const std::uint8_t, kSfxTrailerSize> bytes) {
    if (!std::equal(kSfxTrailerMagic.begin(), kSfxTrailerMagic.end(), bytes.begin() + 28)) {
        return std::nullopt;
    }
    SfxTrailer trailer;
    trailer.formatVersion = loadLE<std::uint32_t>(bytes.data());
    trailer.metadataLength = loadLE<std::uint64_t>(bytes.data() + 4);
    trailer.resourceTableLength = loadLE<std::uint64_t>(bytes.data() + 12);
    trailer.archiveLength = loadLE<std::uint64_t>(bytes.data() + 20);
    return trailer;
}

std::optional<SfxPayloadLayout> locateSfxPayload(const SfxTrailer& trailer, std::uint64_t fileSize) {
    if (fileSize < kSfxTrailerSize || trailer.metadataLength > kSfxMaxMetadataLength) {
        return std::nullopt;
    }
    // Subtract from what is left instead of adding up, so no length can wrap the sum.
    std::uint64_t left = fileSize - kSfxTrailerSize;
    for (const std::uint64_t length :
         {trailer.archiveLength, trailer.resourceTableLength, trailer.metadataLength}) {
        if (length > left) {
            return std::nullopt;
        }
        left -= length;
    }
    // The loop has proved that these subtractions cannot underflow. For a 1000-byte file with
    // archive 500, table 100 and metadata 50, the archive starts at 468, the table at 368 and the
    // metadata at 318.
    SfxPayloadLayout layout;
    layout.archiveLength = trailer.archiveLength;
    layout.archiveStart = fileSize - kSfxTrailerSize - trailer.archiveLength;
    layout.resourceTableLength = trailer.resourceTableLength;
    layout.resourceTableStart = layout.archiveStart - trailer.resourceTableLength;
    layout.metadataLength = trailer.metadataLength;
    layout.metadataStart = layout.resourceTableStart - trailer.metadataLength;
    return layout;
}

}  // namespace kiv
