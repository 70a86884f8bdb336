// Files and folders of the file system on their way into an archive, each with the entry name it
// will have. Reading their sizes and times here lets the caller know the work before it starts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/input_walk.h"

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
    // One regular file (links followed) under name, or under its own file name when name is empty.
    // kiv::KivError "unsupported input type: " + file when it is a folder; otherwise as addPath.
    void addFile(const std::filesystem::path& file, const std::string& name);
    // The file, or the folder and everything below it, under name (its own name when empty), as
    // kiv::walkInput finds them: empty folders included, linked folders stored as folders but not
    // entered, dangling links and special files left out.
    void addPath(const std::filesystem::path& path, const std::string& name);

    const std::vector<NewItem>& items() const { return items_; }

  private:
    void add(const LookedAtInput& input, const std::string& name);

    std::vector<NewItem> items_;
};

}  // namespace kiv::engine
