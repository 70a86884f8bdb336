// Reading ALZ archives, single-file or split into .a00, .a01 ... volumes: listing with names
// converted from code page 949, and extraction of stored, bzip2 and deflate entries, optionally
// under the traditional PKWARE cipher. Everything runs on the calling thread.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/destination_tree.h"
#include "common/entry.h"
#include "common/progress.h"

namespace kiv {

struct AlzEntry {
    std::string name;  // UTF-8, '/' separators, no trailing '/'
    std::uint64_t size = 0;
    std::int64_t mtimeMs = 0;  // 0 = not valid
    bool isDir = false;
    std::uint8_t method = 0;
    std::uint8_t descriptor = 0;
    std::uint32_t crc = 0;
    std::uint32_t dosTime = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t dataOffset = 0;  // position in the logical stream
    std::array<std::uint8_t, 12> encryptionHeader{};
    bool encrypted = false;
};

struct AlzVolume {
    std::filesystem::path path;
    std::ifstream stream;  // open while among the volumes read last
    std::uint64_t logicalStart = 0;
    std::uint64_t usableLength = 0;             // size minus head and tail
    std::uint64_t headSkip = 0;                 // 0 for the first volume, 8 for the others
    std::uint64_t streamPosition = UINT64_MAX;  // where the stream stands, so reads in a row skip the seek
    std::uint64_t lastRead = 0;                 // when the volume was last read, to close the oldest
};

class AlzReader {
  public:
    // Opens every volume, parses every record and builds the rows; throws on any failure.
    AlzReader(const std::filesystem::path& archive, std::string utf8Password);
    ~AlzReader();
    AlzReader(const AlzReader&) = delete;
    AlzReader& operator=(const AlzReader&) = delete;

    const std::vector<any::Entry>& rows() const { return rows_; }
    bool encrypted() const { return encrypted_; }
    std::uint64_t totalSize() const { return totalSize_; }

    void extractAll(const std::filesystem::path& dest, const ProgressFn& progress) const;
    // The entries of exactly these names, and everything below those that are directory entries.
    void extractEntries(const std::vector<std::string>& names, const std::filesystem::path& dest,
                        const ProgressFn& progress) const;

  private:
    // Volumes held open at once: the others are reopened when a read needs them, so that a set of
    // up to a thousand volumes stays within the C runtime's limit on open files (512 on Windows).
    static constexpr std::size_t kMaxOpenVolumes = 32;

    void openVolumes(const std::filesystem::path& archive);
    std::ifstream& streamOf(AlzVolume& volume) const;
    void parse();
    void parseLocalEntry();
    void readAt(std::uint64_t offset, std::uint8_t* bytes, std::uint64_t count) const;
    std::uint64_t readLE(unsigned width);
    // The file is created only once the password is known to fit.
    void extractEntry(const AlzEntry& entry, DestinationTree& tree, const std::filesystem::path& relative,
                      std::uint64_t& done, std::uint64_t total, const ProgressFn& progress) const;

    std::string password;  // code page 949 bytes
    std::vector<AlzEntry> entries_;
    std::vector<any::Entry> rows_;
    bool encrypted_ = false;
    std::uint64_t totalSize_ = 0;
    // Reading moves, opens and closes the streams, and changes nothing else.
    mutable std::vector<AlzVolume> volumes_;
    mutable std::size_t openStreams_ = 0;
    mutable std::uint64_t readClock_ = 0;
    std::uint64_t logicalLength_ = 0;
    std::uint64_t cursor_ = 0;
};

}  // namespace kiv
