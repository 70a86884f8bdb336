// The output side of a .kiv archive: one logical byte sequence written into one file or cut into
// numbered volumes. Every file is written under a temporary name beside its own and renamed into
// place only when the whole archive is written, so a failed or cancelled write leaves an older
// archive of the same name as it was. Used by one thread at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "common/replacement_file.h"

namespace kiv {

class ArchiveOut {
  public:
    // Creates the first file under its temporary name (kiv::KivError "cannot create archive
    // file: " + path); touches nothing that exists.
    ArchiveOut(const std::filesystem::path& base, std::uint64_t volumeSize);
    // Without finish: closes and deletes every temporary file.
    ~ArchiveOut();
    ArchiveOut(const ArchiveOut&) = delete;
    ArchiveOut& operator=(const ArchiveOut&) = delete;

    void write(const std::uint8_t* data, std::uint64_t length);
    // Flushes and closes the last file and renames every file into place; a split write then
    // removes what is left of an older set.
    void finish();
    // Closes and deletes every file this object created. Never throws.
    void abort() noexcept;

    std::uint64_t total() const { return total_; }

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
    // One per file, in order; each is renamed over its final name at finish.
    std::vector<std::unique_ptr<ReplacementFile>> created_;
};

}  // namespace kiv
