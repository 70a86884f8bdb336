// The install folder with the missing folders above it, made one by one, so that a failed
// installation can take back exactly the folders it made. Windows only.
#pragma once

#include <filesystem>
#include <vector>

namespace kiv::stub {

class CreatedFolders {
  public:
    // Makes `folder` and every missing folder above it. A folder that cannot be made, or a file
    // where the folder should be, throws kiv::KivError
    // "cannot create install folder \"<folder>\" (<the system's reason>)"; folders made before
    // that are removed again.
    explicit CreatedFolders(const std::filesystem::path& folder);
    // Unless kept: removes the folders made here, deepest first, each only while it is empty.
    ~CreatedFolders();
    CreatedFolders(const CreatedFolders&) = delete;
    CreatedFolders& operator=(const CreatedFolders&) = delete;

    // The installation succeeded: the folders stay.
    void keep() { created_.clear(); }

  private:
    void removeCreated() noexcept;

    std::vector<std::filesystem::path> created_;  // outermost first
};

}  // namespace kiv::stub
