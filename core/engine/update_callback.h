// Answers the engine while it writes an archive: which items the new archive holds (kept or
// renamed items of the old archive, new items from the file system), their properties and data,
// the password for new items and for reading old encrypted ones, and the progress.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/archive_handler.h"
#include "engine/com_object.h"
#include "engine/new_items.h"

namespace kiv::engine {

// One item of the archive being written, in the new archive's order.
struct UpdateItem {
    static constexpr std::uint32_t kNoOldIndex = 0xFFFFFFFF;

    std::uint32_t oldIndex = kNoOldIndex;  // the old archive's item, copied as it is stored
    std::string newName;                   // a kept item's new name; empty = unchanged
    const NewItem* added = nullptr;        // a new item, when oldIndex is kNoOldIndex
};

class UpdateCallback final : public ComObject<UpdateCallback, IArchiveUpdateCallback, ICryptoGetTextPassword2,
                                              ICryptoGetTextPassword> {
  public:
    // old is the opened archive whose items are kept (null when writing a new archive); it and
    // the new items must outlive the update.
    UpdateCallback(const ArchiveHandler& handler, std::vector<UpdateItem> items, IInArchive* old,
                   std::shared_ptr<FirstError> errors);

    std::uint32_t itemCount() const { return static_cast<std::uint32_t>(items_.size()); }
    // The progress callback answered false at least once.
    bool stopRequested() const { return stopRequested_; }

    HRESULT SetTotal(std::uint64_t total) noexcept override;
    HRESULT SetCompleted(const std::uint64_t* completed) noexcept override;
    HRESULT GetUpdateItemInfo(std::uint32_t index, std::int32_t* newData, std::int32_t* newProperties,
                              std::uint32_t* indexInArchive) noexcept override;
    HRESULT GetProperty(std::uint32_t index, PROPID id, PropVariant* value) noexcept override;
    HRESULT GetStream(std::uint32_t index, ISequentialInStream** stream) noexcept override;
    HRESULT SetOperationResult(std::int32_t) noexcept override { return kOk; }
    HRESULT CryptoGetTextPassword2(std::int32_t* defined, BSTR* password) noexcept override;
    HRESULT CryptoGetTextPassword(BSTR* password) noexcept override;

  private:
    friend ComObject;
    ~UpdateCallback() = default;

    const UpdateItem& item(std::uint32_t index) const;
    void newItemProperty(const NewItem& item, PROPID id, PropVariant& value) const;

    const ArchiveHandler& handler_;
    std::vector<UpdateItem> items_;
    IInArchive* old_;
    std::shared_ptr<FirstError> errors_;
    std::atomic<bool> stopRequested_{false};  // the engine may report from its own threads
};

// Writes the archive through one UpdateItems call of the engine's handler. Whatever a callback or
// the stream threw comes back unchanged once the engine has returned; the engine's own failures
// as engine::Error, and so is a stop that the engine did not heed: "operation aborted".
void runUpdate(IOutArchive& archive, ISequentialOutStream& output, UpdateCallback& callback,
               const FirstError& errors);

}  // namespace kiv::engine
