#include "kiv/gather.h"

#include <system_error>

#include "common/entry_name_check.h"
#include "common/errors.h"
#include "common/file_facts.h"
#include "common/file_times.h"
#include "common/link_status.h"
#include "common/paths.h"
#include "common/volume_names.h"

namespace kiv {
namespace fs = std::filesystem;

namespace {

// An absolute path without "." or ".." elements and without a trailing separator, so that
// "dir/", "." and ".." name the folder they mean.
fs::path normalisedAbsolute(const fs::path& input) {
    fs::path path = fs::absolute(input).lexically_normal();
    if (!path.has_filename() && path.has_relative_path()) {
        path = path.parent_path();
    }
    return path;
}

// Recognises the archive being written (and, for a split write, its numbered volumes) among the
// inputs, so that a write never reads its own output.
class OutputFilter {
  public:
    OutputFilter(const fs::path& output, bool split) : split_(split) {
        if (!output.empty()) {
            output_ = normalisedAbsolute(output);
        }
    }

    bool excludes(const fs::path& file) const {
        if (output_.empty() || !isOutputName(file.filename().native())) {
            return false;
        }
        if (file.parent_path() == output_.parent_path()) {
            return true;
        }
        std::error_code error;
        return fs::equivalent(file.parent_path(), output_.parent_path(), error);
    }

  private:
    bool isOutputName(const fs::path::string_type& name) const {
        const fs::path::string_type outputName = output_.filename().native();
        if (sameFileName(name, outputName)) {
            return true;
        }
        // name = output name + "." + digits
        if (!split_ || name.size() < outputName.size() + 2 || name[outputName.size()] != '.' ||
            !sameFileName(name.substr(0, outputName.size()), outputName)) {
            return false;
        }
        for (std::size_t i = outputName.size() + 1; i < name.size(); ++i) {
            if (name[i] < '0' || name[i] > '9') {
                return false;
            }
        }
        return true;
    }

    fs::path output_;
    bool split_;
};

std::string relativeName(const fs::path& path, const fs::path& base) {
    return toUtf8Generic(path.lexically_relative(base));
}

void addFileItem(const fs::path& file, const fs::path& base, const FileFacts& facts,
                 std::vector<InputItem>& items) {
    InputItem item;
    item.path = file.native();
    item.name = relativeName(file, base);
    checkEntryName(item.name);
    item.size = facts.size;
    item.mtimeMs = facts.mtimeMs;
    items.push_back(std::move(item));
}

void gatherDirectory(const fs::path& root, const fs::path& base, const OutputFilter& filter,
                     std::vector<InputItem>& items) {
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
            throw fs::filesystem_error("directory_entry::status", path, error);
        }
        if (facts.type == fs::file_type::directory) {
            // A link to a folder is kept as an empty folder and never entered (a link loop would
            // never end). The iterator itself knows links only where the system has them as
            // such; on Windows symbolic links and junctions are reparse points to it.
            if (linkStatus(path, error) == fs::file_type::symlink) {
                it.disable_recursion_pending();
            }
            if (error) {
                throw fs::filesystem_error("directory_entry::status", path, error);
            }
            InputItem item;
            item.name = relativeName(path, base);
            checkEntryName(item.name);
            item.isDir = true;
            item.mtimeMs = facts.mtimeMs;
            items.push_back(std::move(item));
        } else if (facts.type == fs::file_type::regular && !filter.excludes(path)) {
            addFileItem(path, base, facts, items);
        }
        // Anything else (a link to nothing, a device) is left out.
    }
    if (error) {
        throw fs::filesystem_error("recursive_directory_iterator::operator++", root, error);
    }
}

}  // namespace

std::vector<InputItem> gatherInputs(const std::vector<fs::path>& inputs, const fs::path& output, bool split) {
    const OutputFilter filter(output, split);
    std::vector<InputItem> items;
    for (const fs::path& input : inputs) {
        if (input.empty()) {
            throw KivError("input not found: ");
        }
        const fs::path path = normalisedAbsolute(input);
        std::error_code error;
        const fs::file_status status = fs::status(path, error);
        if (error && status.type() != fs::file_type::not_found) {
            throw fs::filesystem_error("exists", path, error);
        }
        if (!fs::exists(status)) {
            throw KivError("input not found: " + toUtf8Generic(input));
        }
        if (!path.has_relative_path()) {
            throw KivError("cannot archive a root folder: " + toUtf8Generic(input));
        }
        const fs::path base = path.parent_path();
        if (fs::is_directory(status)) {
            InputItem item;
            item.name = toUtf8Generic(path.filename());
            checkEntryName(item.name);
            item.isDir = true;
            item.mtimeMs = fileTimeMs(path);
            items.push_back(std::move(item));
            gatherDirectory(path, base, filter, items);
        } else if (fs::is_regular_file(status)) {
            if (!filter.excludes(path)) {
                addFileInput(path, base, items);
            }
        } else {
            throw KivError("unsupported input type: " + toUtf8Generic(input));
        }
    }
    if (items.empty()) {
        throw KivError("nothing to archive");
    }
    return items;
}

void addFileInput(const fs::path& file, const fs::path& base, std::vector<InputItem>& items) {
    std::error_code error;
    const std::uint64_t size = fs::file_size(file, error);
    if (error) {
        throw fs::filesystem_error("file_size", file, error);
    }
    addFileItem(file, base, FileFacts{fs::file_type::regular, size, fileTimeMs(file)}, items);
}

}  // namespace kiv
