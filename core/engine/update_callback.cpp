/*
 * Feeds the engine's archive writer from a list of update items and turns the result of the run
 * into exceptions. runUpdate starts the engine, which then calls back by item index for flags,
 * properties, streams and passwords. Those callbacks run their bodies through guarded with a
 * shared FirstError, which the input streams also receive. runUpdate must be given that same
 * FirstError, because it looks there first once the engine has returned.
 */
#include "engine/update_callback.h"

#include <new>

#include "engine/error.h"
#include "engine/file_streams.h"
#include "engine/open_callback.h"
#include "engine/result_text.h"

namespace kiv::engine {

namespace {

// 100-nanosecond ticks from 1601-01-01 to 1970-01-01.
constexpr std::uint64_t kUnixEpochTicks = 116444736000000000;

void setBool(PropVariant& value, bool flag) {
    value.vt = kVtBool;
    value.value.boolValue = flag ? kVariantTrue : 0;
}

}  // namespace

UpdateCallback::UpdateCallback(const ArchiveHandler& handler, std::vector<UpdateItem> items, IInArchive* old,
                               std::shared_ptr<FirstError> errors)
    : handler_(handler), items_(std::move(items)), old_(old), errors_(std::move(errors)) {}

// The index comes from the engine, so it is checked on each lookup; with three items, 3 is already
// refused. Callers run inside guarded, which keeps the throw from leaving a noexcept method.
const UpdateItem& UpdateCallback::item(std::uint32_t index) const {
    if (index >= items_.size()) {
        throw Error("item index out of range");
    }
    return items_[index];
}

HRESULT UpdateCallback::SetTotal(std::uint64_t total) noexcept {
    return guarded(*errors_, [&] {
        if (handler_.totalCallback()) {
            handler_.totalCallback()(total);
        }
        return kOk;
    });
}

HRESULT UpdateCallback::SetCompleted(const std::uint64_t* completed) noexcept {
    return guarded(*errors_, [&] {
        // A null count or an unset callback means carry on. The flag is set besides returning
        // kAbort so that runUpdate can still report the stop if the engine finishes with success.
        if (completed != nullptr && handler_.progressCallback() && !handler_.progressCallback()(*completed)) {
            stopRequested_ = true;
            return kAbort;
        }
        return kOk;
    });
}

// A kept item with old index 7 answers 0, 0, 7; with a new name it answers 0, 1, 7, so its data is
// still not requested as new. An added item answers 1, 1, 0xFFFFFFFF. Null out pointers are
// skipped.
HRESULT UpdateCallback::GetUpdateItemInfo(std::uint32_t index, std::int32_t* newData,
                                          std::int32_t* newProperties,
                                          std::uint32_t* indexInArchive) noexcept {
    return guarded(*errors_, [&] {
        const UpdateItem& wanted = item(index);
        const bool added = wanted.oldIndex == UpdateItem::kNoOldIndex;
        if (newData != nullptr) {
            *newData = added ? 1 : 0;
        }
        if (newProperties != nullptr) {
            *newProperties = added || !wanted.newName.empty() ? 1 : 0;
        }
        if (indexInArchive != nullptr) {
            *indexInArchive = wanted.oldIndex;
        }
        return kOk;
    });
}

HRESULT UpdateCallback::GetProperty(std::uint32_t index, PROPID id, PropVariant* value) noexcept {
    return guarded(*errors_, [&] {
        *value = PropVariant{};
        const UpdateItem& wanted = item(index);
        // The new name has to be tested before the old archive is asked, which would answer with
        // the old path.
        if (id == kpidPath && !wanted.newName.empty()) {
            value->vt = kVtBstr;
            value->value.bstr = handler_.library().strings().allocate(wanted.newName);
            return kOk;
        }
        if (wanted.oldIndex != UpdateItem::kNoOldIndex) {
            // A renamed item keeps everything else that the old archive says about it.
            return old_ != nullptr ? old_->GetProperty(wanted.oldIndex, id, value) : kOk;
        }
        // An item without an old index must have added set, as it is dereferenced here.
        newItemProperty(*wanted.added, id, *value);
        return kOk;
    });
}

void UpdateCallback::newItemProperty(const NewItem& added, PROPID id, PropVariant& value) const {
    switch (id) {
        case kpidPath:
            value.vt = kVtBstr;
            value.value.bstr = handler_.library().strings().allocate(added.name);
            break;
        case kpidIsDir:
            setBool(value, added.isDir);
            break;
        case kpidSize:
            value.vt = kVtUi8;
            value.value.uint64 = added.size;
            break;
        case kpidAttrib:
            value.vt = kVtUi4;
            value.value.uint32 = added.attributes;
            break;
        case kpidMTime:
            // A time of zero or below leaves the value empty. Otherwise each millisecond is 10000
            // ticks: 1000 ms gives 10000000 + 116444736000000000 = 116444736010000000, stored
            // below as low and high 32-bit halves.
            if (added.mtimeMs > 0) {
                const std::uint64_t ticks =
                    static_cast<std::uint64_t>(added.mtimeMs) * 10000 + kUnixEpochTicks;
                value.vt = kVtFileTime;
                value.value.fileTime = {static_cast<std::uint32_t>(ticks),
                                        static_cast<std::uint32_t>(ticks >> 32)};
            }
            break;
        case kpidIsAnti:
            setBool(value, false);
            break;
        default:
            break;  // empty: the engine's default
    }
}

HRESULT UpdateCallback::GetStream(std::uint32_t index, ISequentialInStream** stream) noexcept {
    return guarded(*errors_, [&] {
        *stream = nullptr;
        const UpdateItem& wanted = item(index);
        // Kept items and directories have no new data: the stream stays null and the call still
        // succeeds.
        if (wanted.added == nullptr || wanted.added->isDir) {
            return kOk;
        }
        ComPtr<ArchiveInStream> file = makeCom<ArchiveInStream>(wanted.added->source, errors_);
        // A second pointer of the interface type carries the reference that detach passes to the
        // engine, while file drops its own on return.
        ComPtr<ISequentialInStream> handed(file.get());
        *stream = handed.detach();
        return kOk;
    });
}

HRESULT UpdateCallback::CryptoGetTextPassword2(std::int32_t* defined, BSTR* password) noexcept {
    return guarded(*errors_, [&] {
        *password = nullptr;
        *defined = handler_.password().empty() ? 0 : 1;
        if (*defined != 0) {
            *password = handler_.library().strings().allocate(handler_.password());
        }
        return kOk;
    });
}

HRESULT UpdateCallback::CryptoGetTextPassword(BSTR* password) noexcept {
    return guarded(*errors_, [&] {
        // This interface has no defined flag to say that there is no password, so an empty one
        // becomes an error here, unlike in CryptoGetTextPassword2.
        if (handler_.password().empty()) {
            throw Error::passwordProblem(kPasswordRequired);
        }
        *password = handler_.library().strings().allocate(handler_.password());
        return kOk;
    });
}

void runUpdate(IOutArchive& archive, ISequentialOutStream& output, UpdateCallback& callback,
               const FirstError& errors) {
    const HRESULT result = archive.UpdateItems(&output, callback.itemCount(), &callback);
    // Goes before the result checks, since the engine's code would otherwise hide the more precise
    // exception behind it.
    errors.rethrowIfAny();
    if (result == kOutOfMemory) {
        throw std::bad_alloc();
    }
    if (failed(result)) {
        throw Error(resultText(result), result);
    }
    if (callback.stopRequested()) {
        throw Error(resultText(kAbort), kAbort);
    }
}

}  // namespace kiv::engine
