// The recorded times of extracted folders, set once everything below them is written: writing into
// a folder changes its time. Keeps a name and a time per folder, never its path, which is made
// again when the time is set, so that an archive of many folders costs about what listing it does.
// Used by one thread at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kiv {

class FolderTimes {
  public:
    explicit FolderTimes(std::filesystem::path root) : root_(std::move(root)) {}

    // name is the folder's entry name (UTF-8, relative, already found safe); it must outlive this
    // object. A time of 0 or below is not recorded and not kept.
    void add(const std::string& name, std::int64_t mtimeMs);
    // Sets every kept time, in the order added; failures are ignored, as setFileTimeMs does.
    void restore() const;

  private:
    std::filesystem::path root_;
    std::vector<std::pair<const std::string*, std::int64_t>> folders_;
};

}  // namespace kiv
