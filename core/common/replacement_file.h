// The new version of a file, written beside it under a name that no other file has and put in its
// place in one step: until commit the old file is untouched, and a replacement that is never
// committed (a failure, a cancel) is removed again.
#pragma once

#include <filesystem>

namespace kiv {

class ReplacementFile {
  public:
    // Creates the empty new file in target's folder ("create" on failure).
    explicit ReplacementFile(const std::filesystem::path& target);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Renames the new file over target (file-system error "rename" naming both).
    void commit();

  private:
    std::filesystem::path target_;
    std::filesystem::path path_;
    bool committed_ = false;
};

}  // namespace kiv
