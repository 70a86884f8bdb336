// Changing a zip or 7z archive through the engine: the handler that opened the archive writes the
// changed one, copying what stays as it is stored. The new archive is written beside the old one
// and takes its place only when complete.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/archive_reader.h"
#include "engine/new_items.h"

namespace kiv::engine {

class ArchiveEditor : public ArchiveReader {
  public:
    // Opens the archive as ArchiveReader does; the password also encrypts the items added. A split
    // archive is refused: kiv::KivError "split archives cannot be modified".
    ArchiveEditor(const Library& library, const std::filesystem::path& archive, Format format,
                  std::string password);

    void addFile(const std::filesystem::path& file, const std::string& name);
    // Each path under the name paired with it (its own name when empty), folders with everything
    // inside them.
    void addItems(const std::vector<std::pair<std::filesystem::path, std::string>>& items);
    // That item only: the items below a folder stay.
    void deleteItem(std::uint32_t index);
    void renameItem(std::uint32_t index, const std::string& newName);

    // Writes the changed archive and puts it in place of the old one in one step; until then, and
    // after any failure, the old file is as it was. A 7z archive with encrypted names keeps them
    // encrypted. Whatever a progress callback throws comes back unchanged. Closes the editor.
    void applyChanges();

  private:
    void checkIndex(std::uint32_t index) const;

    std::filesystem::path path_;
    NewItems added_;
    std::set<std::uint32_t> deleted_;
    std::vector<std::string> newNames_;  // by item index; empty = unchanged
};

}  // namespace kiv::engine
