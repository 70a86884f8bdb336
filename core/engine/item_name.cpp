/*
 * Builds entry names by splitting an engine path at its separators and rejoining the elements
 * other than ".".
 */
#include "engine/item_name.h"

#include <algorithm>

#include "common/errors.h"

namespace kiv::engine {

std::string itemEntryName(std::string_view enginePath) {
    std::string path(enginePath);
    std::replace(path.begin(), path.end(), '\\', '/');
    std::string name;
    bool first = true;
    for (std::size_t at = 0; at <= path.size();) {
        const std::size_t end = std::min(path.find('/', at), path.size());
        const std::string_view element = std::string_view(path).substr(at, end - at);
        if (element != ".") {
            // A flag is used because name may still be empty after a leading slash: "/a" has to
            // stay "/a" for the safe-path rule, not turn into a relative "a".
            if (!first) {
                name += '/';
            }
            name += element;
            first = false;
        }
        at = end + 1;
    }
    return name;
}

std::string checkedItemEntryName(const ArchiveItem& item) {
    std::string name = itemEntryName(item.path);
    if (name.empty() && !item.isDir) {
        throw Corrupted("bad entry path: " + item.path);
    }
    return name;
}

}  // namespace kiv::engine
