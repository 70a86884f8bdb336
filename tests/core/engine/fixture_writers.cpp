/*
 * Builds whole zip, tar, RAR and ALZ archives in memory, field by field, so that tests control
 * names, types and link targets exactly. Each writer appends a header and the content for one
 * member after another, then the format's end records, and returns the bytes. Names are not
 * checked or changed. Sizes and offsets are narrowed to the formats' 16-bit and 32-bit fields, so
 * members have to stay small.
 */
#include "fixture_writers.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/little_endian.h"

namespace kiv::test {
namespace {

// 2024-03-15 12:30:00 in MS-DOS form.
constexpr std::uint32_t kDosTime = (44u << 25) | (3u << 21) | (15u << 16) | (12u << 11) | (30u << 5);

void append(Bytes& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}
void append(Bytes& out, const Bytes& bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

}  // namespace

// Starts from 0, so empty content gives 0. The RAR writer also uses it for its header checksums.
std::uint32_t crc32Of(const Bytes& bytes) {
    return static_cast<std::uint32_t>(::crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
}

// Fills two buffers in one pass: local headers with data go to the output, directory records to a
// second buffer that is appended after the last member.
Bytes zipArchive(const std::vector<ZipMember>& members) {
    constexpr std::uint16_t kMadeByUnix = (3 << 8) | 20;
    // The Unix mode sits in the upper 16 bits of the external attributes. Readers look for it
    // there because the record says it was made by Unix.
    constexpr std::uint32_t kRegularFile = 0100644u << 16;
    constexpr std::uint32_t kSymlink = 0120777u << 16;
    Bytes out;
    Bytes central;
    for (const ZipMember& member : members) {
        // Must be taken before the local header is appended. The first member gets 0; with a
        // one-byte name and 10 bytes of content, the next gets 30 + 1 + 10 = 41.
        const auto offset = static_cast<std::uint32_t>(out.size());
        const std::uint32_t crc = crc32Of(member.content);
        const auto size = static_cast<std::uint32_t>(member.content.size());
        const auto nameLength = static_cast<std::uint16_t>(member.name.size());
        appendU32LE(out, 0x04034B50);
        appendU16LE(out, 20);
        appendU16LE(out, 0);  // flags
        appendU16LE(out, 0);  // stored
        appendU32LE(out, kDosTime);
        appendU32LE(out, crc);
        // Packed and unpacked size are the same number because the data is stored.
        appendU32LE(out, size);
        appendU32LE(out, size);
        appendU16LE(out, nameLength);
        appendU16LE(out, 0);
        append(out, member.name);
        append(out, member.content);

        appendU32LE(central, 0x02014B50);
        appendU16LE(central, kMadeByUnix);
        appendU16LE(central, 20);
        appendU16LE(central, 0);
        appendU16LE(central, 0);
        appendU32LE(central, kDosTime);
        appendU32LE(central, crc);
        appendU32LE(central, size);
        appendU32LE(central, size);
        appendU16LE(central, nameLength);
        appendU16LE(central, 0);  // extra
        appendU16LE(central, 0);  // comment
        appendU16LE(central, 0);  // disk
        appendU16LE(central, 0);  // internal attributes
        appendU32LE(central, member.symlink ? kSymlink : kRegularFile);
        appendU32LE(central, offset);
        append(central, member.name);
    }
    // Has to be read before the directory is appended, since the end record points to the
    // directory's start.
    const auto centralOffset = static_cast<std::uint32_t>(out.size());
    append(out, central);
    appendU32LE(out, 0x06054B50);
    appendU16LE(out, 0);
    appendU16LE(out, 0);
    appendU16LE(out, static_cast<std::uint16_t>(members.size()));
    appendU16LE(out, static_cast<std::uint16_t>(members.size()));
    appendU32LE(out, static_cast<std::uint32_t>(central.size()));
    appendU32LE(out, centralOffset);
    appendU16LE(out, 0);
    return out;
}

Bytes tarArchive(const std::vector<TarMember>& members) {
    Bytes out;
    for (const TarMember& member : members) {
        // Zeroed, so fields shorter than their width are already padded with NUL bytes.
        char header[512] = {};
        const auto field = [&](std::size_t at, std::size_t width, const std::string& text) {
            std::memcpy(header + at, text.data(), std::min(width, text.size()));
        };
        const auto octal = [&](std::size_t at, std::size_t width, unsigned long long value) {
            // Writes width - 1 octal digits and a NUL: 0644 in a field of 8 becomes "0000644".
            std::snprintf(header + at, width, "%0*llo", static_cast<int>(width - 1), value);
        };
        // Only regular files carry data; for links and folders the size is 0 and their content is
        // ignored.
        const std::size_t size = member.type == TarType::File ? member.content.size() : 0;
        field(0, 100, member.name);
        octal(100, 8, member.type == TarType::Directory ? 0755 : 0644);
        octal(108, 8, 1000);
        octal(116, 8, 1000);
        octal(124, 12, size);
        octal(136, 12, 1710505800);  // 2024-03-15 12:30:00 UTC
        // The checksum is defined over the header with its own field filled with blanks, so this
        // must come before the sum.
        std::memset(header + 148, ' ', 8);
        header[156] = static_cast<char>(member.type);
        field(157, 100, member.linkTarget);
        // The explicit length of 6 keeps the NUL after "ustar", which belongs to the field.
        field(257, 6, std::string("ustar", 6));
        field(263, 2, "00");
        unsigned checksum = 0;
        for (const char c : header) {
            checksum += static_cast<unsigned char>(c);
        }
        // Six digits and a NUL take 7 of the 8 bytes, and the last one keeps its blank from above.
        std::snprintf(header + 148, 8, "%06o", checksum);
        out.insert(out.end(), header, header + sizeof header);
        if (size > 0) {
            append(out, member.content);
            // Pads the data to full blocks of 512: 700 bytes get 324 more, while 512 bytes get
            // none thanks to the outer remainder.
            out.resize(out.size() + (512 - size % 512) % 512, 0);
        }
    }
    // Two zero blocks mark the end of the archive.
    out.resize(out.size() + 1024, 0);
    return out;
}

Bytes rarArchive(const std::vector<RarMember>& members) {
    // Each block: CRC-16 (low half of the CRC-32 of the rest of the header), type, flags, size.
    const auto block = [](Bytes& out, std::uint8_t type, std::uint16_t flags, const Bytes& body) {
        Bytes header;
        header.push_back(type);
        appendU16LE(header, flags);
        // The 7 counts the checksum (2), type (1), flags (2) and this size field (2). With the
        // 6-byte body of the archive header the size is 13.
        appendU16LE(header, static_cast<std::uint16_t>(7 + body.size()));
        append(header, body);
        appendU16LE(out, static_cast<std::uint16_t>(crc32Of(header) & 0xFFFF));
        append(out, header);
    };
    constexpr std::uint16_t kLongBlock = 0x8000;
    constexpr std::uint16_t kDirectory = 0x00E0;
    constexpr std::uint8_t kStore = 0x30;
    constexpr std::uint8_t kBest = 0x35;
    Bytes out = {'R', 'a', 'r', '!', 0x1A, 0x07, 0x00};
    block(out, 0x73, 0, Bytes(6, 0));
    for (const RarMember& member : members) {
        // A compressed member claims more unpacked bytes than it holds.
        const Bytes& packed = member.content;
        // For 10 packed bytes this claims 41. The extra 1 keeps the claim above zero, and above
        // the packed size, even for empty content.
        const auto unpackedSize =
            static_cast<std::uint32_t>(member.compressed ? packed.size() * 4 + 1 : packed.size());
        Bytes body;
        appendU32LE(body, static_cast<std::uint32_t>(packed.size()));
        appendU32LE(body, unpackedSize);
        body.push_back(3);  // Unix
        appendU32LE(body, member.compressed ? 0 : crc32Of(member.content));
        appendU32LE(body, kDosTime);
        body.push_back(29);
        body.push_back(member.compressed ? kBest : kStore);
        appendU16LE(body, static_cast<std::uint16_t>(member.name.size()));
        appendU32LE(body, member.directory ? 040755 : 0100644);
        append(body, member.name);
        // The block's size and checksum cover the header only. The packed data follows outside it,
        // with its length given by the first field of the body.
        block(out, 0x74, static_cast<std::uint16_t>(kLongBlock | (member.directory ? kDirectory : 0)), body);
        append(out, packed);
    }
    block(out, 0x7B, 0x4000, {});
    return out;
}

// Each member is a header, its name and its data, with both sizes equal because the data is
// stored. The flag byte announces sizes of four bytes, so the two size fields must stay 32 bits
// wide.
Bytes alzArchive(const std::vector<AlzMember>& members) {
    constexpr std::uint8_t kFourByteSizes = 0x40;
    Bytes out = {'A', 'L', 'Z', 0x01, 0x0A, 0x00, 0x00, 0x00};
    for (const AlzMember& member : members) {
        append(out, Bytes{'B', 'L', 'Z', 0x01});
        appendU16LE(out, static_cast<std::uint16_t>(member.name.size()));
        out.push_back(member.directory ? 0x10 : 0x20);
        appendU32LE(out, kDosTime);
        out.push_back(kFourByteSizes);
        out.push_back(0);
        out.push_back(0);  // stored
        out.push_back(0);
        appendU32LE(out, crc32Of(member.content));
        appendU32LE(out, static_cast<std::uint32_t>(member.content.size()));
        appendU32LE(out, static_cast<std::uint32_t>(member.content.size()));
        append(out, member.name);
        append(out, member.content);
    }
    append(out, Bytes{'C', 'L', 'Z', 0x01});
    out.resize(out.size() + 12, 0);
    append(out, Bytes{'C', 'L', 'Z', 0x02});
    return out;
}

}  // namespace kiv::test
