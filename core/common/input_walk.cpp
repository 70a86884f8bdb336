/*
 * Checks an input and then hands it, with everything below it, to a visitor. lookAtInput
 * normalises the path and refuses what cannot be stored, and its result feeds walkInput, which
 * visits the input itself first and then, for a folder, its content. Both go through visitChecked,
 * so a bad name throws before the visitor sees the item. An error stops the whole walk, after
 * earlier items were already visited.
 */
#include "common/input_walk.h"

#include <system_error>

#include "common/entry_name_check.h"
#include "common/errors.h"
#include "common/link_status.h"
#include "common/paths.h"

namespace kiv {
namespace fs = std::filesystem;

namespace {

// The name is taken by value, so a visitor may move it out of the item without harming the
// caller's string. The item only refers to path and must not be kept after the call.
void visitChecked(const fs::path& path, std::string name, const FileFacts& facts, const WalkVisitor& visit) {
    checkEntryName(name);
    WalkedItem item{path, std::move(name), facts};
    visit(item);
}

void walkFolder(const fs::path& root, const std::string& rootName, const WalkVisitor& visit) {
    std::error_code error;
    fs::recursive_directory_iterator it(root, fs::directory_options::none, error);
    if (error) {
        throw fs::filesystem_error("recursive_directory_iterator::recursive_directory_iterator", root, error);
    }
    for (; it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (error) {
            throw fs::filesystem_error("recursive_directory_iterator::operator++", root, error);
        }
        const fs::path& path = it->path();
        const FileFacts facts = fileFacts(path, error);
        if (error) {
            throw fs::filesystem_error(facts.type == fs::file_type::regular ? "directory_entry::file_size"
                                                                            : "directory_entry::status",
                                       path, error);
        }
        if (facts.type == fs::file_type::directory) {
            // The iterator knows links only where the system has them as such; on Windows symbolic
            // links and junctions are reparse points to it, which it would enter.
            if (linkStatus(path, error) == fs::file_type::symlink) {
                // Stops only the descent, which would happen at the next increment; the link
                // itself is still visited below as a folder.
                it.disable_recursion_pending();
            }
            if (error) {
                throw fs::filesystem_error("directory_entry::status", path, error);
            }
        } else if (facts.type != fs::file_type::regular) {
            continue;  // a link to nothing, a device
        }
        // With root /w/docs and rootName x/docs, /w/docs/img/a.png becomes x/docs/img/a.png.
        visitChecked(path, rootName + "/" + toUtf8Generic(path.lexically_relative(root)), facts, visit);
    }
    // A failed increment turns the iterator into the end iterator, so the loop stops as if
    // finished; without this check a partial walk would pass for a complete one.
    if (error) {
        throw fs::filesystem_error("recursive_directory_iterator::operator++", root, error);
    }
}

}  // namespace

fs::path normalisedInput(const fs::path& input) {
    fs::path path = fs::absolute(input).lexically_normal();
    // "/w/dir/" has an empty filename and becomes "/w/dir". A bare root has no relative path and
    // stays as it is, for lookAtInput to refuse.
    if (!path.has_filename() && path.has_relative_path()) {
        path = path.parent_path();
    }
    return path;
}

LookedAtInput lookAtInput(const fs::path& input) {
    if (input.empty()) {
        throw KivError("input not found: ");
    }
    LookedAtInput looked{normalisedInput(input), {}};
    std::error_code error;
    looked.facts = fileFacts(looked.path, error);
    if (error) {
        // Where the size is a call of its own (Windows), a regular file may fail only there.
        throw fs::filesystem_error(looked.facts.type == fs::file_type::regular ? "file_size" : "exists",
                                   looked.path, error);
    }
    if (looked.facts.type == fs::file_type::not_found) {
        throw KivError("input not found: " + toUtf8Generic(input));
    }
    if (!looked.path.has_relative_path()) {
        throw KivError("cannot archive a root folder: " + toUtf8Generic(input));
    }
    // A device or pipe named directly is an error, whereas walkFolder skips one it meets.
    if (looked.facts.type != fs::file_type::directory && looked.facts.type != fs::file_type::regular) {
        throw KivError("unsupported input type: " + toUtf8Generic(input));
    }
    return looked;
}

std::string inputEntryName(const LookedAtInput& input, const std::string& folder) {
    const std::string own = toUtf8Generic(input.path.filename());
    return folder.empty() ? own : folder + "/" + own;
}

void walkInput(const LookedAtInput& input, const std::string& name, const WalkVisitor& visit) {
    const std::string& inputName = name.empty() ? inputEntryName(input, {}) : name;
    visitChecked(input.path, inputName, input.facts, visit);
    if (input.facts.type == fs::file_type::directory) {
        walkFolder(input.path, inputName, visit);
    }
}

}  // namespace kiv
