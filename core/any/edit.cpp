#include "any/edit.h"

#include "any/added_input.h"
#include "any/engine_edit.h"
#include "any/format_table.h"
#include "common/entry_name_check.h"
#include "common/errors.h"
#include "common/input_walk.h"

namespace kiv::any {
namespace fs = std::filesystem;

namespace {

// Everything the inputs bring, walked and named before the archive is opened: a name that climbs
// out of the staging folder would otherwise write files elsewhere.
std::vector<AddedInput> namedInputs(const std::vector<fs::path>& files, const std::string& folder) {
    std::vector<AddedInput> items;
    for (const fs::path& file : files) {
        const LookedAtInput input = lookAtInput(file);
        walkInput(input, inputEntryName(input, folder), [&](WalkedItem& found) {
            items.push_back(AddedInput{found.path, std::move(found.name), found.isDir()});
        });
    }
    return items;
}

constexpr const char* kCannotModify = "this format cannot be modified (kiv/zip/7z only)";

// The editing functions of the archive's kind; a kind that has none is refused.
const Editing& editingOf(const fs::path& archive) {
    const Editing* editing = formatRow(detectFormat(archive)).editing;
    if (editing == nullptr) {
        throw KivError(kCannotModify);
    }
    return *editing;
}

}  // namespace

void addFiles(const fs::path& archive, const std::string& password, const std::vector<fs::path>& files,
              const std::string& folder, const ProgressFn& progress) {
    if (!folder.empty()) {
        checkEntryName(folder);
    }
    const std::vector<AddedInput> inputs = namedInputs(files, folder);
    editingOf(archive).addFiles(archive, password, inputs, folder, progress);
}

void removeEntries(const fs::path& archive, const std::string& password,
                   const std::vector<std::string>& names, const ProgressFn& progress) {
    for (const std::string& name : names) {
        checkEntryName(name);
    }
    const Editing* editing = formatRow(detectFormat(archive)).editing;
    if (editing == nullptr) {
        // Names that select nothing change nothing, so only a real removal is refused.
        if (engineSelectsAny(archive, password, names)) {
            throw KivError(kCannotModify);
        }
        return;
    }
    editing->removeEntries(archive, password, names, progress);
}

void renameEntry(const fs::path& archive, const std::string& password, const std::string& oldName,
                 const std::string& newName, const ProgressFn& progress) {
    checkEntryName(oldName);
    checkEntryName(newName);
    editingOf(archive).renameEntry(archive, password, oldName, newName, progress);
}

void makeDir(const fs::path& archive, const std::string& password, const std::string& name,
             const ProgressFn& progress) {
    checkEntryName(name);
    editingOf(archive).makeDir(archive, password, name, progress);
}

}  // namespace kiv::any
