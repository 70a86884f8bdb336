#include "dragout/drag_contents.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include "any/reader.h"
#include "common/paths.h"

namespace kivrel::dragout {

namespace fs = std::filesystem;

DragContents::DragContents(fs::path archive, std::string password, fs::path folder)
    : archive_(std::move(archive)), password_(std::move(password)), folder_(std::move(folder)) {}

DragContents::~DragContents() = default;

std::optional<fs::path> DragContents::placeInside(const std::string& name) const {
    try {
        const fs::path relative = kiv::pathFromUtf8(name);
        if (!kiv::isSafeRelativePath(relative)) {
            return std::nullopt;
        }
        const fs::path target = folder_ / relative;
        // A link planted in the folder (or extracted from the archive) must not lead out of it.
        const fs::path root = fs::weakly_canonical(folder_);
        const fs::path resolved = fs::weakly_canonical(target);
        const auto [rootEnd, resolvedAt] =
            std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end());
        if (rootEnd != root.end() || resolvedAt == resolved.end()) {
            return std::nullopt;
        }
        return target;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<fs::path> DragContents::existingFile(const std::string& name) const {
    const std::optional<fs::path> target = placeInside(name);
    if (!target) {
        return std::nullopt;
    }
    std::error_code error;
    if (!fs::is_regular_file(*target, error)) {
        return std::nullopt;
    }
    return target;
}

bool DragContents::extract(const std::string& name) {
    try {
        if (!reader_) {
            reader_ = std::make_unique<kiv::any::Reader>(archive_, password_, 0);
        }
        reader_->extractEntries({name}, folder_, {});
        return true;
    } catch (...) {
        return false;
    }
}

std::optional<fs::path> DragContents::fileFor(const kiv::any::Entry& entry) {
    const std::optional<fs::path> target = entry.isDir ? std::nullopt : placeInside(entry.name);
    if (!target) {
        return std::nullopt;
    }
    std::error_code error;
    const bool present = fs::exists(*target, error);
    if (error) {
        return std::nullopt;  // not even knowing whether it is there (access denied and the like)
    }
    if (!present && !extract(entry.name)) {
        return std::nullopt;
    }
    // Asked for earlier in this drag, or just extracted; checked again since extraction made it.
    return existingFile(entry.name);
}

}  // namespace kivrel::dragout
