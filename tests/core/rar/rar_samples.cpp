/*
 * Locates sample archives and bsdtar's extractions under KIV_RAR_SAMPLES, and makes altered RAR 5
 * archives in memory. For the latter it walks the blocks behind the signature, decoding
 * variable-length numbers, until it meets a file header. A copy of that header goes through the
 * caller's edit, and the result is the untouched front, a new checksum and size, the edited header
 * and the untouched rest.
 */
#include "tests/core/rar/rar_samples.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <stdexcept>

#include "support/tree.h"

namespace kiv::test {
namespace fs = std::filesystem;

fs::path rarSample(const std::string& name) {
    return fs::path(KIV_RAR_SAMPLES) / "archives" / name;
}

std::map<std::string, Bytes> bsdtarSnapshot(const std::string& name) {
    const fs::path folder = fs::path(KIV_RAR_SAMPLES) / "bsdtar" / name;
    if (!fs::is_directory(folder)) {
        ADD_FAILURE() << "bsdtar could not extract " << name;
        return {};
    }
    return snapshot(folder);
}

namespace {

constexpr std::size_t kSignatureSize = 8;
constexpr std::uint64_t kFileHeader = 2;
constexpr std::uint64_t kDataAreaFlag = 0x0002;

std::uint64_t readVint(const Bytes& bytes, std::size_t& at) {
    std::uint64_t value = 0;
    for (unsigned shift = 0; at < bytes.size(); shift += 7) {
        const std::uint8_t byte = bytes.at(at++);
        // Seven bits per byte, lowest group first: 0x96 0x01 gives 0x16 + (1 << 7) = 150.
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) {
            return value;
        }
    }
    throw std::runtime_error("cut-short RAR 5 number");
}

Bytes vint(std::uint64_t value) {
    Bytes bytes;
    // The test comes last so that zero still gives one byte.
    do {
        const auto low = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
        bytes.push_back(value != 0 ? low | 0x80 : low);
    } while (value != 0);
    return bytes;
}

}  // namespace

Bytes rar5WithFileHeader(const std::string& name, const std::function<void(Bytes& header)>& edit) {
    Bytes archive = readFile(rarSample(name));
    std::size_t at = kSignatureSize;
    while (at + 4 < archive.size()) {
        std::size_t cursor = at + 4;
        const std::uint64_t size = readVint(archive, cursor);
        const std::size_t headerStart = cursor;
        const std::size_t headerEnd = headerStart + size;
        std::size_t fields = headerStart;
        const std::uint64_t type = readVint(archive, fields);
        const std::uint64_t flags = readVint(archive, fields);
        std::uint64_t dataSize = 0;
        if ((flags & 0x0001) != 0) {
            // Read only to step over the extra area's size, which stands before the data size.
            readVint(archive, fields);
        }
        if ((flags & kDataAreaFlag) != 0) {
            dataSize = readVint(archive, fields);
        }
        if (type != kFileHeader) {
            // The header's size does not count its data area, so both are skipped to reach the
            // next block.
            at = headerEnd + dataSize;
            continue;
        }
        Bytes header(archive.begin() + static_cast<std::ptrdiff_t>(headerStart),
                     archive.begin() + static_cast<std::ptrdiff_t>(headerEnd));
        edit(header);
        // The checksum covers the size field as well, so the size is encoded anew first; edit may
        // therefore lengthen or shorten the header.
        Bytes block = vint(header.size());
        block.insert(block.end(), header.begin(), header.end());
        const uLong crc = crc32(0, block.data(), static_cast<uInt>(block.size()));
        Bytes out(archive.begin(), archive.begin() + static_cast<std::ptrdiff_t>(at));
        for (int i = 0; i < 4; ++i) {
            // Lowest byte first: 0x11223344 is stored as 44 33 22 11.
            out.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
        }
        out.insert(out.end(), block.begin(), block.end());
        out.insert(out.end(), archive.begin() + static_cast<std::ptrdiff_t>(headerEnd), archive.end());
        return out;
    }
    throw std::runtime_error("no file header in " + name);
}

}  // namespace kiv::test
