/*
 * Walks the inputs and turns what it finds into archive items, in walking order. Files pass
 * through a filter that drops the output archive, and an empty result is an error.
 */
#include "kiv/gather.h"

#include <system_error>

#include "common/errors.h"
#include "common/input_walk.h"
#include "common/paths.h"
#include "common/volume_names.h"

namespace kiv {
namespace fs = std::filesystem;

namespace {

// Recognises the archive being written (and, for a split write, its numbered volumes) among the
// inputs, so that a write never reads its own output.
class OutputFilter {
  public:
    OutputFilter(const fs::path& output, bool split) : split_(split) {
        if (!output.empty()) {
            output_ = normalisedInput(output);
        }
    }

    // The name is compared first, so the file system is asked only about files named like the
    // output.
    bool excludes(const fs::path& file) const {
        if (output_.empty() || !isOutputName(file.filename().native())) {
            return false;
        }
        if (file.parent_path() == output_.parent_path()) {
            return true;
        }
        // The same folder can be spelled in different ways, for instance through a link. If the
        // comparison fails, the result is false and the file is kept.
        std::error_code error;
        return fs::equivalent(file.parent_path(), output_.parent_path(), error);
    }

  private:
    // For output a.kiv in a split write, a.kiv.001 matches, while a.kiv. is too short and a.kiv.1x
    // has a non-digit. The length test must precede the indexing of name.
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

}  // namespace

std::vector<InputItem> gatherInputs(const std::vector<fs::path>& inputs, const fs::path& output, bool split) {
    const OutputFilter filter(output, split);
    std::vector<InputItem> items;
    for (const fs::path& input : inputs) {
        walkInput(lookAtInput(input), {}, [&](WalkedItem& found) {
            InputItem item;
            // Folders skip the filter and keep an empty path and size 0.
            if (!found.isDir()) {
                if (filter.excludes(found.path)) {
                    return;
                }
                item.path = found.path.native();
                item.size = found.facts.size;
            }
            // The walked item is handed over by reference, so its name can be moved instead of
            // copied.
            item.name = std::move(found.name);
            item.isDir = found.isDir();
            item.mtimeMs = found.facts.mtimeMs;
            items.push_back(std::move(item));
        });
    }
    if (items.empty()) {
        throw KivError("nothing to archive");
    }
    return items;
}

}  // namespace kiv
