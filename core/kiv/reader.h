// Reading a .kiv archive: one file, numbered volumes or a region inside a larger file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/progress.h"
#include "kiv/entry.h"

namespace kiv {

struct ReadOptions {
    std::string password;  // UTF-8; may be empty
    std::uint32_t threads = 0;
    std::uint64_t embeddedOffset = 0;
    std::uint64_t embeddedLength = 0;  // 0 = the archive is the whole file or its volumes
};

struct ArchiveInfo {
    std::uint16_t version = 0;
    bool encrypted = false;
    bool encryptIndex = false;
    std::uint8_t codec = 0;
    std::uint8_t cipher = 0;
    std::uint32_t blockSize = 0;
    std::uint64_t blockCount = 0;
    std::uint64_t rawBytes = 0;
    std::uint64_t storedBytes = 0;
    std::uint64_t volumeSize = 0;
    std::uint32_t volumeCount = 0;
};

class Reader {
  public:
    // Opens and validates the archive; throws on any failure and leaves no object. With an encrypted
    // directory the password is tested here.
    Reader(const std::filesystem::path& archive, ReadOptions options);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    const std::vector<Entry>& entries() const;
    const ArchiveInfo& info() const;

    // Every entry, through the parallel pipeline. Progress from the writer thread, once per block.
    void extractAll(const std::filesystem::path& destination, const ProgressFn& progress) const;
    // Named entries and everything below named folders, on the calling thread.
    void extractEntries(const std::vector<std::string>& names, const std::filesystem::path& destination,
                        const ProgressFn& progress) const;

    // Derives the key once. Not synchronised: the first call must not race another operation.
    void ensureKey() const;

    struct Impl;  // defined in reader_impl.h, private to the reader's own files

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace kiv
