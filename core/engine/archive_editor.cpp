/*
 * Collects deletions, renames and additions in memory; the disk is touched only in applyChanges.
 * That call turns them into one ordered plan, lets the handler that opened the archive write it to
 * a replacement file, and then swaps the files. Item indices come from the listing made on opening
 * and do not shift as items are deleted. The editor is closed by the swap, so it serves for one
 * successful applyChanges.
 */
#include "engine/archive_editor.h"

#include <memory>

#include "common/errors.h"
#include "common/replacement_file.h"
#include "engine/archive_out_stream.h"
#include "engine/error.h"
#include "engine/update_callback.h"
#include "engine/write_settings.h"

namespace kiv::engine {
namespace fs = std::filesystem;

// The base class has opened and listed the archive before newNames_ is sized, which gives one
// empty name per item.
ArchiveEditor::ArchiveEditor(const Library& library, const fs::path& archive, Format format,
                             std::string password)
    : ArchiveReader(library, archive, format, std::move(password)),
      path_(archive),
      newNames_(items().size()) {
    // The changed archive would be one file in place of the first volume, the others left stale.
    if (volumeCount() > 1) {
        throw KivError("split archives cannot be modified");
    }
}

void ArchiveEditor::checkIndex(std::uint32_t index) const {
    if (index >= items().size()) {
        throw Error("item index out of range");
    }
}

void ArchiveEditor::addFile(const fs::path& file, const std::string& name) {
    added_.addFile(file, name);
}

void ArchiveEditor::addItems(const std::vector<std::pair<fs::path, std::string>>& items) {
    for (const auto& [path, name] : items) {
        added_.addPath(path, name);
    }
}

void ArchiveEditor::deleteItem(std::uint32_t index) {
    checkIndex(index);
    deleted_.insert(index);
}

void ArchiveEditor::renameItem(std::uint32_t index, const std::string& newName) {
    checkIndex(index);
    // An empty entry in newNames_ means "unchanged", so an empty new name would be lost without
    // notice.
    if (newName.empty()) {
        throw Error("an item cannot be renamed to nothing");
    }
    newNames_[index] = newName;
}

void ArchiveEditor::applyChanges() {
    if (inArchive() == nullptr) {
        throw Error("the archive is closed");
    }
    ComPtr<IOutArchive> archive;
    const HRESULT result = inArchive()->QueryInterface(IOutArchive::iid, archive.receiveVoid());
    if (failed(result) || !archive) {
        throw Error("the engine cannot change " + format().name + " archives", result);
    }
    WriteSettings settings;
    // Names are encrypted again only if opening asked for a password and one is still held.
    settings.encryptHeaders = namesEncrypted() && !password().empty();
    applyWriteSettings(*archive, settings);

    // Kept items come first, in their old order, then the new ones: with items 0 to 2, item 1
    // deleted and one file added, the plan is 0, 2, new. A deleted item is left out even if it was
    // also renamed.
    std::vector<UpdateItem> plan;
    for (std::uint32_t i = 0; i < items().size(); ++i) {
        if (!deleted_.contains(i)) {
            plan.push_back(UpdateItem{i, newNames_[i], nullptr});
        }
    }
    for (const NewItem& item : added_.items()) {
        plan.push_back(UpdateItem{UpdateItem::kNoOldIndex, {}, &item});
    }
    auto errors = std::make_shared<FirstError>();
    const auto callback = makeCom<UpdateCallback>(*this, std::move(plan), inArchive(), errors);
    ReplacementFile replacement(path_);
    const auto stream = makeCom<ArchiveOutStream>(replacement.path(), 0, errors);
    try {
        runUpdate(*archive, *stream, *callback, *errors);
        // Inside the try because the last buffered bytes may fail here too, and the unfinished
        // file must then go.
        stream->finish();
    } catch (...) {
        stream->discard();
        throw;
    }
    // The old file must be let go before another can take its name (Windows keeps open files).
    archive.reset();
    close();
    replacement.commit();
}

}  // namespace kiv::engine
