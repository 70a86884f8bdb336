// The files of one drag, extracted into the drag's own folder only when a drop target asks for
// them. The archive is opened by the first request that needs an extraction and serves the rest
// of the drag; a file asked for twice is extracted once. GUI thread only; never throws.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "common/entry.h"

namespace kiv::any {
class Reader;
}

namespace kivrel::dragout {

class DragContents {
  public:
    // An empty password means none.
    DragContents(std::filesystem::path archive, std::string password, std::filesystem::path folder);
    ~DragContents();
    DragContents(const DragContents&) = delete;
    DragContents& operator=(const DragContents&) = delete;

    // The extracted file of a file entry, at its archive path inside the folder; nothing when the
    // archive cannot be opened (a wrong password too), the extraction fails, or the place for the
    // name is not a regular file inside the folder.
    std::optional<std::filesystem::path> fileFor(const kiv::any::Entry& entry);

    // The place of the entry inside the folder, or nothing for a name that could leave it or
    // that leads through a link out of it.
    std::optional<std::filesystem::path> placeInside(const std::string& name) const;

    const std::filesystem::path& folder() const { return folder_; }

  private:
    std::optional<std::filesystem::path> existingFile(const std::string& name) const;
    bool extract(const std::string& name);

    std::filesystem::path archive_;
    std::string password_;
    std::filesystem::path folder_;
    std::unique_ptr<kiv::any::Reader> reader_;
};

}  // namespace kivrel::dragout
