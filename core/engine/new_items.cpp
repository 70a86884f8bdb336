#include "engine/new_items.h"

#include <system_error>

#include "common/entry_name_check.h"
#include "common/errors.h"
#include "common/file_times.h"
#include "common/link_status.h"
#include "common/paths.h"
#include "engine/platform.h"

namespace kiv::engine {
namespace fs = std::filesystem;

namespace {

fs::file_status statusOf(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error && status.type() != fs::file_type::not_found) {
        throw fs::filesystem_error("status", path, error);
    }
    return status;
}

NewItem newItem(const fs::path& source, std::string name, bool isDir, std::uint64_t size,
                const fs::file_status& status) {
    NewItem item{source, std::move(name), isDir, size, fileTimeMs(source)};
    item.attributes = platform::itemAttributes(source, status);
    return item;
}

}  // namespace

fs::path normalisedInput(const fs::path& input) {
    fs::path path = fs::absolute(input).lexically_normal();
    if (!path.has_filename() && path.has_relative_path()) {
        path = path.parent_path();
    }
    return path;
}

void NewItems::add(NewItem item) {
    checkEntryName(item.name);
    items_.push_back(std::move(item));
}

void NewItems::addFile(const fs::path& file, const std::string& name) {
    const fs::file_status status = statusOf(file);
    if (!fs::exists(status)) {
        throw KivError("input not found: " + toUtf8Generic(file));
    }
    if (!fs::is_regular_file(status)) {
        throw KivError("unsupported input type: " + toUtf8Generic(file));
    }
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error) {
        throw fs::filesystem_error("file_size", file, error);
    }
    add(newItem(file, name.empty() ? toUtf8Generic(normalisedInput(file).filename()) : name, false, size,
                status));
}

void NewItems::addTree(const fs::path& folder, const std::string& name) {
    add(newItem(folder, name, true, 0, statusOf(folder)));
    std::error_code error;
    fs::recursive_directory_iterator it(folder, fs::directory_options::none, error);
    if (error) {
        throw fs::filesystem_error("recursive_directory_iterator::recursive_directory_iterator", folder,
                                   error);
    }
    for (; it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (error) {
            throw fs::filesystem_error("recursive_directory_iterator::operator++", folder, error);
        }
        const fs::path& path = it->path();
        const fs::file_status status = it->status(error);
        if (error) {
            if (status.type() == fs::file_type::not_found) {
                error.clear();
                continue;  // a link to nothing
            }
            throw fs::filesystem_error("directory_entry::status", path, error);
        }
        const std::string itemName = name + "/" + toUtf8Generic(path.lexically_relative(folder));
        if (fs::is_directory(status)) {
            // As in a .kiv write: a link to a folder is stored as an empty folder and never entered
            // (a loop would never end); on Windows the iterator sees links and junctions as folders.
            if (linkStatus(path, error) == fs::file_type::symlink) {
                it.disable_recursion_pending();
            }
            if (error) {
                throw fs::filesystem_error("directory_entry::status", path, error);
            }
            add(newItem(path, itemName, true, 0, status));
        } else if (fs::is_regular_file(status)) {
            const std::uintmax_t size = it->file_size(error);
            if (error) {
                throw fs::filesystem_error("directory_entry::file_size", path, error);
            }
            add(newItem(path, itemName, false, size, status));
        }
    }
    if (error) {
        throw fs::filesystem_error("recursive_directory_iterator::operator++", folder, error);
    }
}

void NewItems::addPath(const fs::path& path, const std::string& name) {
    if (fs::is_directory(statusOf(path))) {
        addTree(path, name);
    } else {
        addFile(path, name);
    }
}

}  // namespace kiv::engine
