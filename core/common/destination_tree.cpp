/*
 * Builds the folders an entry needs one path element at a time, looking at each before going below
 * it. folder() and file() share that walk and differ in whether the last element belongs to it.
 * Elements that pass are remembered, so later entries skip the look.
 */
#include "common/destination_tree.h"

#include <system_error>

#include "common/errors.h"
#include "common/link_status.h"
#include "common/output_file.h"

namespace kiv {
namespace fs = std::filesystem;

namespace {

[[noreturn]] void throwLinkInTheWay(const std::string& name) {
    throw KivError("cannot extract through a link: " + name);
}

[[noreturn]] void throwCreateFailed(const fs::path& path, std::error_code error) {
    throw fs::filesystem_error("create_directories", path, error);
}

}  // namespace

DestinationTree::DestinationTree(fs::path destination) : root_(std::move(destination)) {
    // The walk creates one level at a time, so the root must exist before it starts.
    createDirectories(root_);
}

// For "a/b/c.txt", the walk visits "a" and "a/b", and with lastToo also "a/b/c.txt". The name
// serves only the error message.
void DestinationTree::ensureFolders(const fs::path& relative, bool lastToo, const std::string& name) {
    fs::path current = root_;
    fs::path below;
    auto end = relative.end();
    // An empty path has no last element to step back from.
    if (!lastToo && relative.begin() != end) {
        --end;
    }
    for (auto element = relative.begin(); element != end; ++element) {
        if (element->empty()) {
            continue;  // a trailing separator
        }
        current /= *element;
        // Grows in step with current but without the root; it is the key for known_.
        below /= *element;
        if (known_.contains(below.native())) {
            continue;
        }
        std::error_code error;
        fs::file_type type = linkStatus(current, error);
        if (error) {
            throwCreateFailed(current, error);
        }
        if (type == fs::file_type::not_found) {
            fs::create_directory(current, error);
            if (error) {
                throwCreateFailed(current, error);
            }
            // Whatever won a race to this name must pass the same test.
            type = linkStatus(current, error);
            if (error) {
                throwCreateFailed(current, error);
            }
        }
        if (type == fs::file_type::symlink) {
            throwLinkInTheWay(name);
        }
        if (type != fs::file_type::directory) {
            throwCreateFailed(current, std::make_error_code(std::errc::not_a_directory));
        }
        // Reached only by a real folder, so a link or a file in the way is never remembered as
        // good.
        known_.insert(below.native());
    }
}

fs::path DestinationTree::folder(const fs::path& relative, const std::string& name) {
    ensureFolders(relative, true, name);
    return root_ / relative;
}

fs::path DestinationTree::file(const fs::path& relative, const std::string& name) {
    ensureFolders(relative, false, name);
    const fs::path target = root_ / relative;
    std::error_code error;
    // Only a link is removed; an ordinary file at the target is left for the caller.
    if (linkStatus(target, error) == fs::file_type::symlink) {
        // Removes the link itself, never what it points to.
        if (!fs::remove(target, error) || error) {
            throw KivError("cannot create: " + name);
        }
    }
    return target;
}

}  // namespace kiv
