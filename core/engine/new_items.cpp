/*
 * Builds one flat list of items in the order the walk reports them; addFile and addPath both go
 * through add, and repeated calls append.
 */
#include "engine/new_items.h"

#include "common/errors.h"
#include "common/paths.h"
#include "engine/platform.h"

namespace kiv::engine {
namespace fs = std::filesystem;

void NewItems::add(const LookedAtInput& input, const std::string& name) {
    walkInput(input, name, [&](WalkedItem& found) {
        // The path is copied rather than moved because itemAttributes needs it right after.
        NewItem item{found.path, std::move(found.name), found.isDir(), found.facts.size, found.facts.mtimeMs};
        item.attributes =
            platform::itemAttributes(found.path, fs::file_status(found.facts.type, found.facts.permissions));
        items_.push_back(std::move(item));
    });
}

void NewItems::addFile(const fs::path& file, const std::string& name) {
    const LookedAtInput input = lookAtInput(file);
    // Checked before add, so a refused input leaves the list as it was.
    if (input.facts.type != fs::file_type::regular) {
        throw KivError("unsupported input type: " + toUtf8Generic(file));
    }
    add(input, name);
}

void NewItems::addPath(const fs::path& path, const std::string& name) {
    add(lookAtInput(path), name);
}

}  // namespace kiv::engine
