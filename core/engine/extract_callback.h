// Answers the engine while it extracts: the binding, not the engine, creates every directory and
// file, below the destination only. A name that could leave the destination stops the extraction
// before anything is written for it; links are skipped; existing files are replaced, links in the
// destination never followed; an item the engine fails leaves no file behind. A hard link of a tar
// becomes a copy of the file it names once that file is written. The packed
// folder itself ("." of "tar -C dir .") is skipped, and the "./" before the other names dropped;
// any other item whose name comes to nothing stops the extraction ("bad entry path").
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/com_ptr.h"
#include "common/destination_tree.h"
#include "engine/archive_handler.h"
#include "engine/archive_item.h"
#include "engine/com_object.h"
#include "engine/file_streams.h"

namespace kiv::engine {

class ExtractCallback final
    : public ComObject<ExtractCallback, IArchiveExtractCallback, ICryptoGetTextPassword> {
  public:
    // items is indexed by the engine's item index and must outlive the extraction.
    ExtractCallback(const ArchiveHandler& handler, const std::vector<ArchiveItem>& items,
                    std::filesystem::path destination, std::shared_ptr<FirstError> errors);

    HRESULT SetTotal(std::uint64_t total) noexcept override;
    HRESULT SetCompleted(const std::uint64_t* completed) noexcept override;
    HRESULT GetStream(std::uint32_t index, ISequentialOutStream** stream,
                      std::int32_t askMode) noexcept override;
    HRESULT PrepareOperation(std::int32_t) noexcept override { return kOk; }
    HRESULT SetOperationResult(std::int32_t result) noexcept override;
    HRESULT CryptoGetTextPassword(BSTR* password) noexcept override;

    // The content of item index goes to the link's name instead of its own: a hard link was
    // asked for without the file it names.
    void writeInPlaceOf(std::uint32_t index, const ArchiveItem& link) { standIns_[index] = &link; }
    // Each hard link whose target this extraction wrote gets a copy of it; the others stay
    // unwritten, as links do.
    void copyHardLinks();
    // Writing into a folder changes its time: once every item is written, the folders get the
    // times the archive records for them.
    void restoreFolderTimes() const;
    // The progress callback answered false at least once.
    bool stopRequested() const { return stopRequested_; }

  private:
    friend ComObject;
    ~ExtractCallback() = default;

    void openItem(const ArchiveItem& item);
    void finishItem(std::int32_t result);

    const ArchiveHandler& handler_;
    const std::vector<ArchiveItem>& items_;
    DestinationTree destination_;
    std::shared_ptr<FirstError> errors_;
    // The item being written, between GetStream and SetOperationResult.
    const ArchiveItem* current_ = nullptr;
    std::int32_t currentMode_ = kAskSkip;
    std::filesystem::path currentTarget_;
    ComPtr<ItemOutStream> currentStream_;
    // Folders with a recorded time; their paths are made again when the times are set, so that
    // many folders cost no more than listing them.
    std::vector<const ArchiveItem*> timedFolders_;
    std::unordered_map<std::string, std::filesystem::path> written_;  // entry name -> file
    std::vector<const ArchiveItem*> hardLinks_;
    std::unordered_map<std::uint32_t, const ArchiveItem*> standIns_;  // item index -> hard link
    std::atomic<bool> stopRequested_{false};  // the engine may report from its own threads
};

}  // namespace kiv::engine
