// Opening an ALZ archive: finding its volumes and reading the logical stream that they form.
#include <algorithm>
#include <cstdio>
#include <system_error>

#include "alz/alz_reader.h"
#include "alz/cp949.h"
#include "common/errors.h"
#include "common/paths.h"

namespace kiv {
namespace fs = std::filesystem;

namespace {

// The last name tried is the one for n = 999, which ends in .j98.
constexpr int kMaxContinuationVolumes = 999;
// Continuation volumes begin with 8 bytes and all volumes but the last end with 16 bytes that are
// not part of the logical stream.
constexpr std::uint64_t kVolumeHead = 8;
constexpr std::uint64_t kVolumeTail = 16;

// archive.alz continues in archive.a00 ... archive.a99, archive.b00 ...
fs::path continuationVolume(const fs::path& first, int n) {
    // Replaces the last three characters, keeping the dot: n = 1 gives a00, n = 100 gives a99 and
    // n = 101 gives b00. The name must have at least three characters, which openVolumes makes
    // sure of.
    fs::path::string_type name = first.native();
    name.resize(name.size() - 3);
    char suffix[8];
    std::snprintf(suffix, sizeof suffix, "%c%02d", 'a' + (n - 1) / 100, (n - 1) % 100);
    for (const char* c = suffix; *c != '\0'; ++c) {
        name += static_cast<fs::path::value_type>(*c);
    }
    return fs::path(name);
}

}  // namespace

AlzReader::AlzReader(const fs::path& archive, std::string utf8Password)
    : password(utf8ToCp949(utf8Password)) {
    // The volumes must be laid out first, since parse reads through the logical stream that they
    // form.
    openVolumes(archive);
    parse();
    rows_.reserve(entries_.size());
    for (const AlzEntry& entry : entries_) {
        rows_.push_back({entry.name, entry.size, entry.mtimeMs, entry.isDir});
    }
}

AlzReader::~AlzReader() = default;

void AlzReader::openVolumes(const fs::path& archive) {
    std::vector<std::uint64_t> sizes;
    const auto addVolume = [&](const fs::path& path, std::uint64_t size) {
        AlzVolume volume;
        volume.path = path;
        volume.stream.open(path, std::ios::binary | std::ios::in);
        if (!volume.stream) {
            throw KivError("cannot open: " + toUtf8Generic(path));
        }
        // Only the first kMaxOpenVolumes streams stay open; streamOf reopens the others when they
        // are needed.
        if (openStreams_ < kMaxOpenVolumes) {
            ++openStreams_;
        } else {
            volume.stream.close();  // known to open; opened again when first read
        }
        volume.headSkip = volumes_.empty() ? 0 : kVolumeHead;
        volumes_.push_back(std::move(volume));
        sizes.push_back(size);
    };

    std::error_code error;
    const std::uint64_t firstSize = fs::file_size(archive, error);
    if (error) {
        throw KivError("archive not found: " + toUtf8Generic(archive));
    }
    addVolume(archive, firstSize);
    if (archive.native().size() >= 4) {
        for (int n = 1; n <= kMaxContinuationVolumes; ++n) {
            const fs::path next = continuationVolume(archive, n);
            const std::uint64_t size = fs::file_size(next, error);
            // The first number without a file ends the chain, so volumes after a gap are not
            // looked for.
            if (error) {
                break;
            }
            addVolume(next, size);
        }
    }

    for (std::size_t i = 0; i < volumes_.size(); ++i) {
        AlzVolume& volume = volumes_[i];
        const std::uint64_t tail = i + 1 < volumes_.size() ? kVolumeTail : 0;
        // Keeps the unsigned subtraction below from wrapping. Three volumes of 100 bytes have
        // usable lengths 84, 76 and 92, start at 0, 84 and 160, and form a stream of 252 bytes.
        if (sizes[i] < volume.headSkip + tail) {
            throw Corrupted("volume too small");
        }
        volume.usableLength = sizes[i] - volume.headSkip - tail;
        volume.logicalStart = logicalLength_;
        logicalLength_ += volume.usableLength;
    }
}

// Returns the volume's stream, opening it if needed. At the limit, the open volume with the
// smallest lastRead, which is the one unused for longest, is closed first. Although const, this
// changes streams and counters shared by all reads, so calls on one reader must not overlap.
std::ifstream& AlzReader::streamOf(AlzVolume& volume) const {
    if (!volume.stream.is_open()) {
        if (openStreams_ >= kMaxOpenVolumes) {
            AlzVolume* oldest = nullptr;
            for (AlzVolume& v : volumes_) {
                if (v.stream.is_open() && (oldest == nullptr || v.lastRead < oldest->lastRead)) {
                    oldest = &v;
                }
            }
            oldest->stream.close();
            // No real position equals this value, so the next read of this volume has to seek.
            oldest->streamPosition = UINT64_MAX;
            --openStreams_;
        }
        volume.stream.clear();
        volume.stream.open(volume.path, std::ios::binary | std::ios::in);
        if (!volume.stream) {
            throw KivError("cannot open: " + toUtf8Generic(volume.path));
        }
        // Counted only after a successful open, so that a failure leaves the count equal to the
        // number of open streams.
        ++openStreams_;
        volume.streamPosition = UINT64_MAX;
    }
    volume.lastRead = ++readClock_;
    return volume.stream;
}

// Splits a read at volume borders. With the 100-byte volumes of the example in openVolumes, 10
// bytes at offset 80 come as 4 from the first volume and 6 from the second, starting at its file
// position 8.
void AlzReader::readAt(std::uint64_t offset, std::uint8_t* bytes, std::uint64_t count) const {
    while (count > 0) {
        if (offset >= logicalLength_) {
            throw Corrupted("unexpected end of archive");
        }
        // The last volume starting at or before the offset; empty volumes share their start with
        // the next one, so this is never an empty one.
        auto after = std::upper_bound(volumes_.begin(), volumes_.end(), offset,
                                      [](std::uint64_t o, const AlzVolume& v) { return o < v.logicalStart; });
        AlzVolume& volume = *(after - 1);
        const std::uint64_t inVolume = offset - volume.logicalStart;
        const std::uint64_t n = std::min(count, volume.usableLength - inVolume);
        const std::uint64_t position = inVolume + volume.headSkip;
        std::ifstream& stream = streamOf(volume);
        // Consecutive reads need no seek. Before one, the flags are cleared, because seekg does
        // nothing while an earlier short read has left the stream failed.
        if (volume.streamPosition != position) {
            stream.clear();
            stream.seekg(static_cast<std::streamoff>(position));
        }
        stream.read(reinterpret_cast<char*>(bytes), static_cast<std::streamsize>(n));
        if (static_cast<std::uint64_t>(stream.gcount()) != n) {
            volume.streamPosition = UINT64_MAX;
            throw Corrupted("short read");
        }
        volume.streamPosition = position + n;
        offset += n;
        bytes += n;
        count -= n;
    }
}

// Reads a little-endian number and moves the cursor past it; the bytes 41 4C 5A 01 give
// 0x015A4C41. The width must not exceed 8, the size of the buffer.
std::uint64_t AlzReader::readLE(unsigned width) {
    std::uint8_t bytes[8];
    readAt(cursor_, bytes, width);
    cursor_ += width;
    std::uint64_t value = 0;
    for (unsigned i = 0; i < width; ++i) {
        value |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    }
    return value;
}

}  // namespace kiv
