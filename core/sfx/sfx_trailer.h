// The 32 bytes that end every built installer. They alone locate the payload regions, counted back
// from the end of the file: archive, resource table, metadata text, and the stub before them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace kiv {

inline constexpr std::size_t kSfxTrailerSize = 32;
inline constexpr std::uint32_t kSfxFormatVersion = 2;
inline constexpr std::array<std::uint8_t, 4> kSfxTrailerMagic{0x4B, 0x53, 0x46, 0x58};  // "KSFX"
// The stub refuses a larger metadata text, so the builder does too.
inline constexpr std::uint64_t kSfxMaxMetadataLength = 1048576;

struct SfxTrailer {
    std::uint32_t formatVersion = kSfxFormatVersion;
    std::uint64_t metadataLength = 0;
    std::uint64_t resourceTableLength = 0;
    std::uint64_t archiveLength = 0;  // 0 in a web installer
};

std::array<std::uint8_t, kSfxTrailerSize> encodeSfxTrailer(const SfxTrailer& trailer);

// The last 32 bytes of a file; nothing when they do not end in the magic. The version is kept but
// never judged: readers accept any.
std::optional<SfxTrailer> decodeSfxTrailer(std::span<const std::uint8_t, kSfxTrailerSize> bytes);

// Where each region lies in a file of fileSize bytes.
struct SfxPayloadLayout {
    std::uint64_t metadataStart = 0;
    std::uint64_t metadataLength = 0;
    std::uint64_t resourceTableStart = 0;
    std::uint64_t resourceTableLength = 0;
    std::uint64_t archiveStart = 0;
    std::uint64_t archiveLength = 0;
};

// Nothing when the metadata is over 1 MiB or the three lengths and the trailer do not fit the file.
// The sum is formed so that it cannot wrap around.
std::optional<SfxPayloadLayout> locateSfxPayload(const SfxTrailer& trailer, std::uint64_t fileSize);

}  // namespace kiv
