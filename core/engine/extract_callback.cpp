/*
 * Writes the extracted items as the engine walks the archive, one item at a time. GetStream notes
 * the item and its mode and, through openItem, may hand out an output stream; SetOperationResult
 * leads to finishItem, which closes or discards that stream and records a finished file in
 * written_. Once the engine is done, copyHardLinks has to run before restoreFolderTimes, because
 * creating the copies changes the times of their folders.
 */
#include "engine/extract_callback.h"

#include <fstream>
#include <span>

#include "common/errors.h"
#include "common/file_times.h"
#include "common/output_file.h"
#include "common/paths.h"
#include "engine/error.h"
#include "engine/item_name.h"
#include "engine/open_callback.h"
#include "engine/result_text.h"

namespace kiv::engine {
namespace fs = std::filesystem;

ExtractCallback::ExtractCallback(const ArchiveHandler& handler, const std::vector<ArchiveItem>& items,
                                 fs::path destination, std::shared_ptr<FirstError> errors)
    : handler_(handler), items_(items), destination_(std::move(destination)), errors_(std::move(errors)) {}

HRESULT ExtractCallback::SetTotal(std::uint64_t total) noexcept {
    return guarded(*errors_, [&] {
        if (handler_.totalCallback()) {
            handler_.totalCallback()(total);
        }
        return kOk;
    });
}

HRESULT ExtractCallback::SetCompleted(const std::uint64_t* completed) noexcept {
    return guarded(*errors_, [&] {
        if (completed != nullptr && handler_.progressCallback() && !handler_.progressCallback()(*completed)) {
            stopRequested_ = true;
            return kAbort;
        }
        return kOk;
    });
}

HRESULT ExtractCallback::GetStream(std::uint32_t index, ISequentialOutStream** stream,
                                   std::int32_t askMode) noexcept {
    return guarded(*errors_, [&] {
        *stream = nullptr;
        // The previous item is cleared before the range check, so after a bad index finishItem
        // reports "(unknown item)" and not the item before.
        current_ = nullptr;
        currentMode_ = askMode;
        currentStream_.reset();
        if (index >= items_.size()) {
            throw Error("item index out of range");
        }
        current_ = &items_[index];
        if (askMode != kAskExtract) {
            return kOk;  // tested or skipped: nothing to write
        }
        openItem(*current_);
        if (currentStream_) {
            // The engine gets a reference of its own; currentStream_ keeps another, so that
            // finishItem can still close or discard the file.
            ComPtr<ISequentialOutStream> handed(currentStream_.get());
            *stream = handed.detach();
        }
        return kOk;
    });
}

void ExtractCallback::openItem(const ArchiveItem& item) {
    if (item.isAltStream) {
        return;  // a stream of a file, not a file: its "name:stream" is no path
    }
    const auto standIn = standIns_.find(item.index);
    const std::string name = checkedItemEntryName(standIn != standIns_.end() ? *standIn->second : item);
    if (name.empty()) {
        return;  // the packed folder itself: the destination stands for it
    }
    const fs::path relative = pathFromUtf8(name);
    if (!isSafeRelativePath(relative)) {
        throw Corrupted("unsafe entry path: " + name);
    }
    if (item.isDir) {
        destination_.folder(relative, name);
        if (item.mtimeTicks) {
            timedFolders_.push_back(&item);
        }
        return;
    }
    if (item.isLink) {
        // A link without a hard link target is dropped here; one with a target waits for
        // copyHardLinks, which needs the finished file.
        if (!item.hardLinkTarget.empty()) {
            hardLinks_.push_back(&item);
        }
        return;  // a null stream makes the engine skip the item
    }
    currentTarget_ = destination_.file(relative, name);
    currentStream_ = makeCom<ItemOutStream>(currentTarget_, name, errors_);
}

HRESULT ExtractCallback::SetOperationResult(std::int32_t result) noexcept {
    return guarded(*errors_, [&] {
        finishItem(result);
        return kOk;
    });
}

void ExtractCallback::finishItem(std::int32_t result) {
    // The state moves into locals first, so the members no longer refer to this item if close or
    // the failure below throws.
    const ArchiveItem* item = current_;
    ComPtr<ItemOutStream> stream = std::move(currentStream_);
    current_ = nullptr;
    // Items that were not asked for share a solid block with those that were; their damage is not
    // this extraction's failure.
    const bool failed = result != kResultOk && currentMode_ != kAskSkip;
    if (stream) {
        if (failed) {
            // Written under a wrong password or from damaged data: not the item's content.
            stream->discard();
        } else {
            stream->close();
        }
    }
    if (failed) {
        const bool encrypted = item != nullptr && item->isEncrypted;
        const std::string text =
            itemFailureText(result, encrypted, item != nullptr ? item->path : std::string("(unknown item)"));
        throw itemFailureSuggestsPassword(result, encrypted) ? Error::passwordProblem(text) : Error(text);
    }
    // The time is set after close, since a later write would change it again. A tick is 100 ns, so
    // 25,000 ticks become 2 ms.
    if (stream && item->mtimeTicks) {
        setFileTimeMs(currentTarget_, *item->mtimeTicks / 10000);
    }
    if (stream) {
        written_[itemEntryName(item->path)] = currentTarget_;
    }
}

void ExtractCallback::copyHardLinks() {
    constexpr std::size_t kChunk = 256 * 1024;
    std::vector<std::uint8_t> buffer(kChunk);
    for (const ArchiveItem* link : hardLinks_) {
        const auto source = written_.find(itemEntryName(link->hardLinkTarget));
        if (source == written_.end()) {
            continue;
        }
        const std::string name = itemEntryName(link->path);
        const fs::path target = destination_.file(pathFromUtf8(name), name);
        if (target == source->second) {
            written_[name] = target;  // the link itself got the content (its file was not asked for)
            continue;
        }
        std::ifstream in(source->second, std::ios::binary);
        if (!in) {
            throw KivError("cannot open: " + toUtf8Generic(source->second));
        }
        OutputFile out(target, name);
        // The last read comes up short and sets the fail state, but its bytes are still written:
        // 300 KiB arrive as 262144 and then 45056 bytes.
        while (in) {
            in.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
            out.write(std::span(buffer.data(), static_cast<std::size_t>(in.gcount())));
        }
        // Reaching the end sets the fail bit too, so bad() is what tells a read error from a
        // normal finish.
        if (in.bad()) {
            throw KivError("cannot read: " + toUtf8Generic(source->second));
        }
        out.close();
        if (link->mtimeTicks) {
            setFileTimeMs(target, *link->mtimeTicks / 10000);
        }
        written_[name] = target;  // a link to this link finds it
    }
}

void ExtractCallback::restoreFolderTimes() const {
    for (const ArchiveItem* folder : timedFolders_) {
        // Folders are queued only when they have a recorded time, so the optional holds a value
        // here.
        setFileTimeMs(destination_.root() / pathFromUtf8(itemEntryName(folder->path)),
                      *folder->mtimeTicks / 10000);
    }
}

HRESULT ExtractCallback::CryptoGetTextPassword(BSTR* password) noexcept {
    return guarded(*errors_, [&] {
        if (handler_.password().empty()) {
            throw Error::passwordProblem(kPasswordRequired);
        }
        *password = handler_.library().strings().allocate(handler_.password());
        return kOk;
    });
}

}  // namespace kiv::engine
