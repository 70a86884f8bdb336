// The input side of a .kiv archive: one file, a region inside a larger file, or a set of numbered
// volumes, presented as one byte sequence with random access. readAt may be called from any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

#include "kiv/volume_file.h"

namespace kiv {

class ArchiveIn {
  public:
    // embeddedLength 0 means no region: the path is the archive, or any member of a volume set.
    ArchiveIn(const std::filesystem::path& archive, std::uint64_t embeddedOffset,
              std::uint64_t embeddedLength);
    ~ArchiveIn();
    ArchiveIn(const ArchiveIn&) = delete;
    ArchiveIn& operator=(const ArchiveIn&) = delete;

    // Exactly length bytes from the logical offset, or kiv::Corrupted. Reads from several threads
    // run side by side.
    void readAt(std::uint64_t offset, std::uint8_t* buffer, std::uint64_t length);

    std::uint64_t total() const { return total_; }
    const std::vector<std::filesystem::path>& files() const { return files_; }

    // Volumes held open at once; the rest are opened when a read needs them, so a set of thousands
    // of volumes never runs into the process's limit on open files.
    static constexpr std::size_t kMaxOpenFiles = 32;

  private:
    struct OpenFile {
        std::size_t index;
        std::shared_ptr<const VolumeFile> file;
    };
    // Kept open while a read uses it, even when other reads close it meanwhile.
    std::shared_ptr<const VolumeFile> fileFor(std::size_t index);

    std::vector<std::filesystem::path> files_;
    std::vector<std::uint64_t> starts_;
    std::uint64_t total_ = 0;
    std::uint64_t baseOffset_ = 0;
    std::list<OpenFile> open_;  // most recently used first; under lock_
    std::mutex lock_;
};

}  // namespace kiv
