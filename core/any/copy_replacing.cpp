#include "any/copy_replacing.h"

#include <system_error>

#include "common/errors.h"
#include "common/paths.h"

namespace kiv::any {
namespace fs = std::filesystem;

// Written out because MinGW's std::filesystem::copy takes any two files for the same one and
// refuses to overwrite.
void copyReplacing(const fs::path& from, const fs::path& to, const std::string& name) {
    std::error_code error;
    const fs::file_status status = fs::status(from, error);
    if (error) {
        throw fs::filesystem_error("copy", from, to, error);
    }
    if (fs::is_directory(status)) {
        fs::create_directories(to, error);
        if (error) {
            throw fs::filesystem_error("copy", from, to, error);
        }
        fs::directory_iterator it(from, error);
        for (; !error && it != fs::directory_iterator(); it.increment(error)) {
            const fs::path child = it->path().filename();
            copyReplacing(it->path(), to / child, name + "/" + toUtf8Generic(child));
        }
        if (error) {
            throw fs::filesystem_error("copy", from, to, error);
        }
        return;
    }
    const fs::file_status existing = fs::symlink_status(to, error);
    if (error && existing.type() == fs::file_type::not_found) {
        error.clear();
    }
    if (fs::is_directory(existing)) {
        throw KivError("cannot replace a folder with a file: " + name);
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
