// A folder of one operation's own below the system's temporary folder: made new (never one that
// is already there, whoever put it there), private to the user, and removed with everything in it
// when the operation ends.
#pragma once

#include <filesystem>

namespace kiv::any {

class StagingFolder {
  public:
    // Takes the name when it is free, else the name with a random suffix. File-system errors
    // "temp_directory_path" and "create_directory".
    explicit StagingFolder(const std::filesystem::path& name);
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace kiv::any
