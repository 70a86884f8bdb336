// Writing a new zip or 7z archive through the engine: the settings, the files and folders to
// store, and the write itself, into one file or into numbered volumes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/archive_handler.h"
#include "engine/new_items.h"
#include "engine/write_settings.h"

namespace kiv::engine {

enum class OverwriteMode {
    None,       // an existing output is an error
    Overwrite,  // an existing output is replaced
};

class ArchiveWriter : public ArchiveHandler {
  public:
    // Format::Zip or Format::SevenZip.
    ArchiveWriter(const Library& library, Format format);

    void setOverwriteMode(OverwriteMode mode) { overwrite_ = mode; }
    void setCompressionLevel(CompressionLevel level) { settings_.level = level; }
    // Encrypts the items' data; with cryptHeaders (7z only) their names too.
    void setPassword(std::string password, bool cryptHeaders = false);
    // Bytes per volume; 0 writes one file.
    void setVolumeSize(std::uint64_t bytes) { volumeSize_ = bytes; }

    // The file under name; under its own file name at the archive's root when name is empty.
    void addFile(const std::filesystem::path& file, const std::string& name = {});
    // The folder under its own name, with everything inside it. kiv::KivError "input not found: "
    // or "cannot archive a root folder: " + folder.
    void addDirectory(const std::filesystem::path& folder);
    // Each path under the name paired with it (its own name when empty), folders with everything
    // inside them. kiv::KivError "input not found: ", "cannot archive a root folder: " or
    // "unsupported input type: " + the path.
    void addItems(const std::vector<std::pair<std::filesystem::path, std::string>>& items);

    // What the archive will hold, in order.
    const std::vector<NewItem>& newItems() const { return items_.items(); }

    // Writes the archive: one file at output, which takes the place of an existing one only once
    // it is complete, or the volumes output.001, output.002 ... Whatever a progress callback throws
    // comes back unchanged; nothing this call wrote is left after a failure. Returns the bytes on
    // disk, over the volumes that this write made.
    std::uint64_t compressTo(const std::filesystem::path& output);

  private:
    void refuseExisting(const std::filesystem::path& output) const;

    Format format_;
    OverwriteMode overwrite_ = OverwriteMode::None;
    WriteSettings settings_;
    std::uint64_t volumeSize_ = 0;
    NewItems items_;
};

}  // namespace kiv::engine
