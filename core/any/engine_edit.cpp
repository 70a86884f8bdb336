/*
 * Changes existing zip and 7z archives by queueing work on an engine editor and applying it in one
 * go. Each operation opens its own editor; adding, removing and renaming also list the items under
 * their entry names, because callers speak in names while the editor deletes and renames by index.
 * The checks that throw all come before applyWithProgress, so a refused edit never reaches
 * applyChanges. Names select by whole path components throughout, through isAtOrBelow.
 */
#include "any/engine_edit.h"

#include <algorithm>
#include <map>
#include <system_error>
#include <utility>

#include "any/engine_support.h"
#include "any/staging_folder.h"
#include "common/errors.h"
#include "common/exclusive_files.h"
#include "engine/archive_editor.h"
#include "engine/item_name.h"

namespace kiv::any {
namespace fs = std::filesystem;

namespace {

// Ties the name that callers use to the index that the editor's deleteItem and renameItem take.
struct EngineItem {
    std::string name;  // as the uniform reader lists it
    std::uint32_t index = 0;
    bool isDir = false;
};

// Takes every item, including those with an empty name and the alternate streams that the engine
// backend leaves out of its entries. The result is a copy, so callers can queue changes while they
// walk it.
std::vector<EngineItem> engineItems(const engine::ArchiveReader& reader) {
    std::vector<EngineItem> items;
    for (const engine::ArchiveItem& item : reader.items()) {
        items.push_back(EngineItem{engine::itemEntryName(item.path), item.index, item.isDir});
    }
    return items;
}

// The name itself, or anything below it whether or not the folder has an item of its own.
bool isAtOrBelow(const std::string& name, const std::string& wanted) {
    // The slash test keeps siblings apart. For wanted "a/b", the name "a/b/c" has '/' at position
    // 3 and matches, while "a/bc" has 'c' there and does not. The size comparison comes first so
    // that this position exists.
    return name == wanted ||
           (name.size() > wanted.size() && name.starts_with(wanted) && name[wanted.size()] == '/');
}

bool selectedByAny(const EngineItem& item, const std::vector<std::string>& names) {
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& wanted) { return isAtOrBelow(item.name, wanted); });
}

void applyWithProgress(engine::ArchiveEditor& editor, const ProgressFn& progress) {
    ProgressHook hook;
    // No byte count is worked out for an edit, so progress functions see a total of 0 until the
    // engine announces one.
    hook.attach(editor, progress, 0);
    hook.run([&] { editor.applyChanges(); });
}

// The regular files that addFiles brings, each under its entry name (folders are not added). A
// later file of the same name wins, as a copy over it would.
std::vector<std::pair<fs::path, std::string>> filesToAdd(const std::vector<AddedInput>& inputs) {
    std::vector<std::pair<fs::path, std::string>> files;
    // Maps each name to its position in files. With "a.txt" given first from x and then from y,
    // the second round finds position 0 and swaps only the source, leaving one entry read from y
    // in its first place.
    std::map<std::string, std::size_t> byName;
    for (const AddedInput& input : inputs) {
        if (input.isDir) {
            continue;
        }
        if (const auto found = byName.find(input.name); found != byName.end()) {
            files[found->second].first = input.source;
        } else {
            byName.emplace(input.name, files.size());
            files.emplace_back(input.source, input.name);
        }
    }
    return files;
}

}  // namespace

// Opens the archive with a reader of its own, which is gone again when the function returns.
// Format::Auto leaves the kind to the engine, so this is not limited to the two editable formats.
// An empty list of names gives false.
bool engineSelectsAny(const fs::path& archive, const std::string& password,
                      const std::vector<std::string>& names) {
    return engineGuard([&] {
        const engine::ArchiveReader listing(loadEngine(), archive, engine::Format::Auto, password);
        const std::vector<EngineItem> items = engineItems(listing);
        return std::any_of(items.begin(), items.end(),
                           [&](const EngineItem& item) { return selectedByAny(item, names); });
    });
}

template <engine::Format format>
void EngineEditing<format>::addFiles(const fs::path& archive, const std::string& password,
                                     const std::vector<AddedInput>& inputs, const std::string& /*folder*/,
                                     const ProgressFn& progress) {
    checkPassword(format, password);  // the added files are encrypted with it
    engineGuard([&] {
        engine::ArchiveEditor editor(loadEngine(), archive, format, password);
        // Listed once, before anything is queued, so the checks below compare with the archive as
        // it was opened. Names repeated among the inputs have already been merged by filesToAdd.
        const std::vector<EngineItem> items = engineItems(editor);
        for (const auto& [source, name] : filesToAdd(inputs)) {
            // One name, one entry: the new file takes the place of the old one.
            for (const EngineItem& item : items) {
                if (!isAtOrBelow(item.name, name)) {
                    continue;
                }
                // Adding a file "docs" fails when the archive holds "docs/a.txt", even without an
                // item for "docs" itself: that item lies below the name, so its own name differs.
                if (item.isDir || item.name != name) {
                    throw KivError("cannot replace a folder with a file: " + name);
                }
                // The loop goes on after a hit, so if the archive holds several items of this
                // name, each of them is deleted before the new file is added.
                editor.deleteItem(item.index);
            }
            editor.addFile(source, name);
        }
        applyWithProgress(editor, progress);
    });
}

template <engine::Format format>
void EngineEditing<format>::removeEntries(const fs::path& archive, const std::string& password,
                                          const std::vector<std::string>& names, const ProgressFn& progress) {
    // Reads the listing in a separate pass, so the archive is opened twice when something is
    // selected; in return the editor never applies an empty set of changes.
    if (!engineSelectsAny(archive, password, names)) {
        return;
    }
    engineGuard([&] {
        engine::ArchiveEditor editor(loadEngine(), archive, format, password);
        for (const EngineItem& item : engineItems(editor)) {
            if (selectedByAny(item, names)) {
                editor.deleteItem(item.index);
            }
        }
        applyWithProgress(editor, progress);
    });
}

template <engine::Format format>
void EngineEditing<format>::renameEntry(const fs::path& archive, const std::string& password,
                                        const std::string& oldName, const std::string& newName,
                                        const ProgressFn& progress) {
    engineGuard([&] {
        engine::ArchiveEditor editor(loadEngine(), archive, format, password);
        bool found = false;
        bool taken = false;
        for (const EngineItem& item : engineItems(editor)) {
            if (isAtOrBelow(item.name, oldName)) {
                found = true;
                // Keeps whatever follows the old name: renaming "a/b" to "x" turns "a/b/c.txt"
                // into "x" + "/c.txt", and "a/b" itself into "x" with nothing appended.
                editor.renameItem(item.index, newName + item.name.substr(oldName.size()));
            } else if (isAtOrBelow(item.name, newName)) {
                // Only items that stay where they are can be in the way. Renaming "a" to "a/b"
                // does not clash with an existing "a/b", because that item moves along and becomes
                // "a/b/b".
                taken = true;
            }
        }
        // Renames may already be queued at this point; throwing here drops the editor without
        // applying them. A missing old name is reported ahead of a taken new one.
        if (!found) {
            throw KivError("entry not found: " + oldName);
        }
        if (taken) {
            throw KivError("entry already exists: " + newName);
        }
        applyWithProgress(editor, progress);
    });
}

template <engine::Format format>
void EngineEditing<format>::makeDir(const fs::path& archive, const std::string& password,
                                    const std::string& name, const ProgressFn& progress) {
    engineGuard([&] {
        engine::ArchiveEditor editor(loadEngine(), archive, format, password);
        // An empty folder of this operation's own, which the engine stores under the new name.
        const StagingFolder empty("kivrel-mkdir-staging-" + std::to_string(currentProcessId()));
        // The staging folder object is a local of this lambda, so it lives until applyWithProgress
        // has returned and its path can still be read while the changes are applied.
        editor.addItems({{empty.path(), name}});
        applyWithProgress(editor, progress);
    });
}

// The member definitions exist only in this file and the header declares these instantiations
// extern, so a further format needs a line in both places or its users will not link.
template struct EngineEditing<engine::Format::Zip>;
template struct EngineEditing<engine::Format::SevenZip>;

}  // namespace kiv::any
