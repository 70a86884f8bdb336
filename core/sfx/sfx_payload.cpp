/*
 * Reads an installer back from its end. The trailer gives the section lengths, which together with
 * the file size yield the layout; the resource table and the metadata are then read from there.
 * The payload holds positions and parsed text but no asset bytes, which readSfxResource fetches
 * later by opening the installer again. Unreadable or inconsistent input gives an empty result
 * rather than an exception of its own.
 */
#include "sfx/sfx_payload.h"

#include <array>
#include <fstream>
#include <span>

#include "sfx/metadata_keys.h"
#include "sfx/metadata_text.h"
#include "sfx/sfx_trailer.h"

namespace kiv {
namespace {

bool readAt(std::ifstream& in, std::uint64_t offset, std::span<std::uint8_t> out) {
    // A short read leaves the fail bit set, and seekg does nothing while it is set, so the state
    // is cleared before each use of the shared stream.
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return in && static_cast<std::size_t>(in.gcount()) == out.size();
}

}  // namespace

// There must be something to install: embedded archive bytes or a non-empty download address.
bool SfxPayload::usable() const {
    const auto url = metadata.find(std::string(sfx_key::kUrl));
    return archiveLength != 0 || (url != metadata.end() && !url->second.empty());
}

std::optional<SfxPayload> readSfxPayload(const std::filesystem::path& installer) {
    std::ifstream in(installer, std::ios::binary | std::ios::ate);
    if (!in) {
        return std::nullopt;
    }
    // The file was opened positioned at its end, so this is its size; tellg gives -1 on failure,
    // hence the sign test before the cast.
    const auto end = in.tellg();
    if (end < 0 || static_cast<std::uint64_t>(end) < kSfxTrailerSize) {
        return std::nullopt;
    }
    const auto fileSize = static_cast<std::uint64_t>(end);
    std::array<std::uint8_t, kSfxTrailerSize> tail{};
    if (!readAt(in, fileSize - kSfxTrailerSize, tail)) {
        return std::nullopt;
    }
    const auto trailer = decodeSfxTrailer(tail);
    if (!trailer) {
        return std::nullopt;
    }
    const auto layout = locateSfxPayload(*trailer, fileSize);
    if (!layout) {
        return std::nullopt;
    }
    SfxPayload payload;
    payload.archiveOffset = layout->archiveStart;
    payload.archiveLength = layout->archiveLength;
    auto resources = walkSfxResourceTable(
        [&in](std::uint64_t offset, std::span<std::uint8_t> out) { return readAt(in, offset, out); },
        layout->resourceTableStart, layout->archiveStart);
    if (!resources) {
        return std::nullopt;
    }
    payload.resources = std::move(*resources);
    std::string text(static_cast<std::size_t>(layout->metadataLength), '\0');
    if (!readAt(in, layout->metadataStart,
                std::span(reinterpret_cast<std::uint8_t*>(text.data()), text.size()))) {
        return std::nullopt;
    }
    payload.metadata = parseSfxMetadata(text);
    return payload;
}

// The payload must have been read from this same installer, because its offsets are used as they
// are.
std::vector<std::uint8_t> readSfxResource(const std::filesystem::path& installer, const SfxPayload& payload,
                                          std::string_view name) {
    return readSfxResource(installer, payload.resources, name);
}

std::vector<std::uint8_t> readSfxResource(const std::filesystem::path& installer,
                                          const SfxResourceMap& resources, std::string_view name) {
    const auto found = resources.find(std::string(name));
    if (found == resources.end()) {
        // An unknown name, a failed read and an asset of zero bytes all return an empty vector, so
        // a caller cannot tell them apart by the result.
        return {};
    }
    std::ifstream in(installer, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(found->second.size));
    if (!in || !readAt(in, found->second.offset, bytes)) {
        return {};
    }
    return bytes;
}

}  // namespace kiv
