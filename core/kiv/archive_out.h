// The output side of a .kiv archive: one logical byte sequence written into one file or cut into
// numbered volumes. Used by one thread at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace kiv {

class ArchiveOut {
  public:
    // Removes stale volumes of an earlier set (split only) and creates the first file.
    ArchiveOut(const std::filesystem::path& base, std::uint64_t volumeSize);
    // Closes an open file; deletes nothing.
    ~ArchiveOut();
    ArchiveOut(const ArchiveOut&) = delete;
    ArchiveOut& operator=(const ArchiveOut&) = delete;

    void write(const std::uint8_t* data, std::uint64_t length);
    // Flushes and closes the last file; a split write then removes what is left of an older set.
    void finish();
    // Closes and deletes every file this object created. Never throws.
    void abort() noexcept;

    std::uint64_t total() const { return total_; }
    const std::vector<std::filesystem::path>& created() const { return created_; }

  private:
    void openNextVolume();
    void closeCurrent();
    void removeStaleAfterSplitWrite() noexcept;

    std::filesystem::path base_;
    std::uint64_t volumeSize_;
    bool split_;
    std::uint64_t total_ = 0;
    std::uint64_t inVolume_ = 0;
    int volumeCount_ = 0;
    std::ofstream stream_;
    std::vector<std::filesystem::path> created_;
};

}  // namespace kiv
