// Files and folders of the file system on their way into an archive, each with the entry name it
// will have. Reading their sizes and times here lets the caller know the work before it starts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kiv::engine {

struct NewItem {
    std::filesystem::path source;  // the file to read, or the folder itself
    std::string name;              // entry name: UTF-8, '/' separators
    bool isDir = false;
    std::uint64_t size = 0;        // 0 for folders
    std::int64_t mtimeMs = 0;      // milliseconds since 1970-01-01 UTC; 0 = unknown
    std::uint32_t attributes = 0;  // as the engine stores them (platform::itemAttributes)
};

class NewItems {
  public:
    // One regular file (links followed) under name. kiv::KivError "input not found: " when
    // nothing is there, "unsupported input type: " when it is no regular file.
    void addFile(const std::filesystem::path& file, const std::string& name);
    // The folder under name and everything below it, empty folders included. Linked folders are
    // stored as folders but not entered; dangling links and special files are left out.
    void addTree(const std::filesystem::path& folder, const std::string& name);
    // addTree for a folder, addFile for anything else.
    void addPath(const std::filesystem::path& path, const std::string& name);

    const std::vector<NewItem>& items() const { return items_; }

  private:
    void add(NewItem item);

    std::vector<NewItem> items_;
};

// The folder or file that a path names, absolute and without "." or ".." elements or a trailing
// separator, so that "dir/", "." and ".." give the name of the folder they mean.
std::filesystem::path normalisedInput(const std::filesystem::path& input);

}  // namespace kiv::engine
