// The folder an extraction writes into. Everything an entry needs below it is created without ever
// following a link that stands inside it: an archive (or whoever placed links in the destination)
// must not be able to make an extraction write outside. The destination itself may be a link: the
// caller chose it. Used by one thread at a time.
#pragma once

#include <filesystem>
#include <string>
#include <unordered_set>

namespace kiv {

class DestinationTree {
  public:
    // Creates the destination and its missing parents (file-system error "create_directories").
    explicit DestinationTree(std::filesystem::path destination);

    const std::filesystem::path& root() const { return root_; }

    // Creates the folder of a directory entry and the folders above it; returns its path.
    // kiv::KivError "cannot extract through a link: " + name when any of them is a link; the
    // file-system error "create_directories" when one cannot be created (a file is in the way).
    std::filesystem::path folder(const std::filesystem::path& relative, const std::string& name);

    // Creates the folders above a file entry (as folder does) and removes a link that stands
    // where the file goes, so the file replaces the link instead of writing through it; returns
    // the file's path. relative must have passed isSafeRelativePath.
    std::filesystem::path file(const std::filesystem::path& relative, const std::string& name);

  private:
    void ensureFolders(const std::filesystem::path& relative, bool lastToo, const std::string& name);

    std::filesystem::path root_;
    // Folders below the root that this extraction has created or found to be real folders, so
    // the many files of one folder cost one look.
    std::unordered_set<std::filesystem::path::string_type> known_;
};

}  // namespace kiv
