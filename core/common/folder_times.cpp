/*
 * Gathers folder times as pointers to the callers' names, then applies them in one later pass.
 */
#include "common/folder_times.h"

#include "common/file_times.h"
#include "common/paths.h"

namespace kiv {

void FolderTimes::add(const std::string& name, std::int64_t mtimeMs) {
    if (mtimeMs > 0) {
        folders_.emplace_back(&name, mtimeMs);
    }
}

void FolderTimes::restore() const {
    // Setting a folder's time leaves its parent's unchanged, so parents may come first.
    for (const auto& [name, mtimeMs] : folders_) {
        setFileTimeMs(root_ / pathFromUtf8(*name), mtimeMs);
    }
}

}  // namespace kiv
