/*
 * Reads the fixed-size header once, compares its magic and then tests two flag bits, throwing at
 * the first mismatch.
 */
#include "sfx/embeddable_archive.h"

#include <algorithm>
#include <array>
#include <fstream>

#include "common/errors.h"
#include "common/little_endian.h"
#include "common/paths.h"
#include "kiv/format.h"

namespace kiv {

void checkEmbeddableArchive(const std::filesystem::path& archive) {
    // Zero-filled, and the magic is compared only after a complete read, so a short file is
    // rejected by its length.
    std::array<std::uint8_t, format::kHeaderSize> header{};
    {
        std::ifstream in(archive, std::ios::binary);
        in.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
        const bool complete = static_cast<std::size_t>(in.gcount()) == header.size();
        if (!complete ||
            !std::equal(format::kHeaderMagic.begin(), format::kHeaderMagic.end(), header.begin())) {
            throw KivError("not a .kiv archive: " + toUtf8Generic(archive));
        }
    }
    // The flags are a little-endian 16-bit value at byte offset 6 of the header.
    const auto flags = loadLE<std::uint16_t>(header.data() + 6);
    if (flags & format::kFlagSplit) {
        throw KivError("split archive cannot be embedded in an installer: " + toUtf8Generic(archive));
    }
    if (flags & format::kFlagEncrypted) {
        throw KivError("encrypted archive cannot be embedded in an installer: " + toUtf8Generic(archive));
    }
}

}  // namespace kiv
