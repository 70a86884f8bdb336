// Every other kind through the 7-Zip engine. A name selects the items of exactly that name and
// every item below it, whether or not the archive has an item for the folder itself. Names are
// listed without the "./" that packing the current folder puts before them; an item other than
// that folder whose name comes to nothing makes the archive fail to open ("bad entry path").
#include "any/backend.h"
#include "any/engine_support.h"
#include "common/entry_selection.h"
#include "common/output_file.h"
#include "engine/archive_reader.h"
#include "engine/item_name.h"

namespace kiv::any {
namespace {

class EngineBackend final : public Backend {
  public:
    EngineBackend(const std::filesystem::path& archive, std::string password)
        : reader_(engineGuard([&] {
              return std::make_unique<engine::ArchiveReader>(loadEngine(), archive, engine::Format::Auto,
                                                             std::move(password));
          })) {
        for (const engine::ArchiveItem& item : reader_->items()) {
            if (item.isAltStream) {
                continue;  // a file's named stream
            }
            // A nameless item other than the packed folder is refused here, never left out unseen.
            Entry entry{engine::checkedItemEntryName(item), item.size,
                        item.mtimeTicks ? *item.mtimeTicks / 10000 : 0, item.isDir};
            if (entry.name.empty()) {
                continue;  // the packed folder itself ("." of "tar -C dir .")
            }
            if (!item.isDir) {
                totalSize_ += item.size;
            }
            encrypted_ = encrypted_ || item.isEncrypted;
            entries_.push_back(std::move(entry));
            engineIndex_.push_back(item.index);
        }
    }

    const std::vector<Entry>& entries() const override { return entries_; }
    bool encrypted() const override { return encrypted_; }
    std::uint64_t totalSize() const override { return totalSize_; }

    void extractAll(const std::filesystem::path& dest, const ProgressFn& progress) override {
        engineGuard([&] {
            ProgressHook hook;
            hook.attach(*reader_, progress, totalSize_);
            createDirectories(dest);
            hook.run([&] { reader_->extractTo(dest); });
        });
    }

    void extractEntries(const std::vector<std::string>& names, const std::filesystem::path& dest,
                        const ProgressFn& progress) override {
        const EntrySelection selection(names, entries_, EntrySelection::Below::AnyName);
        std::vector<std::uint32_t> indices;
        std::uint64_t selectedBytes = 0;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (selection.selects(entries_[i].name)) {
                indices.push_back(engineIndex_[i]);
                if (!entries_[i].isDir) {
                    selectedBytes += entries_[i].size;
                }
            }
        }
        if (indices.empty()) {
            return;
        }
        engineGuard([&] {
            ProgressHook hook;
            hook.attach(*reader_, progress, selectedBytes);
            createDirectories(dest);
            hook.run([&] { reader_->extractTo(dest, indices); });
        });
    }

  private:
    std::unique_ptr<engine::ArchiveReader> reader_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> engineIndex_;  // the engine's index of each entry
    bool encrypted_ = false;
    std::uint64_t totalSize_ = 0;
};

}  // namespace

std::unique_ptr<Backend> openEngineBackend(const std::filesystem::path& archive, std::string password,
                                           std::uint32_t /*threads*/) {
    return std::make_unique<EngineBackend>(archive, std::move(password));
}

}  // namespace kiv::any
