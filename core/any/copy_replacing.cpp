/*
 * Puts one added item at its staging path, clearing away a file of that name first.
 */
#include "any/copy_replacing.h"

#include <system_error>

#include "common/errors.h"

namespace kiv::any {
namespace fs = std::filesystem;

// Written out because MinGW's std::filesystem::copy takes any two files for the same one and
// refuses to overwrite.
void copyReplacing(const AddedInput& item, const fs::path& to) {
    const fs::path& from = item.source;
    std::error_code error;
    if (item.isDir) {
        // Also makes missing parents and accepts an existing folder; a file's parent must already
        // exist.
        fs::create_directories(to, error);
        if (error) {
            throw fs::filesystem_error("copy", from, to, error);
        }
        return;
    }
    // Does not follow links, so a link at the target is itself removed, not written through.
    const fs::file_status existing = fs::symlink_status(to, error);
    // A missing target is the normal case, though the library may report it as an error.
    if (error && existing.type() == fs::file_type::not_found) {
        error.clear();
    }
    if (fs::is_directory(existing)) {
        throw KivError("cannot replace a folder with a file: " + item.name);
    }
    if (fs::exists(existing)) {
        fs::remove(to, error);
    }
    if (!error) {
        fs::copy_file(from, to, error);
    }
    if (error) {
        throw fs::filesystem_error("copy", from, to, error);
    }
}

}  // namespace kiv::any
