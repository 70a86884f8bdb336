#include "drop_paths.h"

#include <shellapi.h>

namespace kivshell {

namespace {

// The storage medium that GetData filled, released when its owner goes.
class StorageMedium {
  public:
    StorageMedium() = default;
    ~StorageMedium() {
        if (filled_) {
            ReleaseStgMedium(&medium_);
        }
    }
    StorageMedium(const StorageMedium&) = delete;
    StorageMedium& operator=(const StorageMedium&) = delete;

    bool fill(IDataObject* data, FORMATETC& format) {
        filled_ = SUCCEEDED(data->GetData(&format, &medium_));
        return filled_;
    }
    HGLOBAL global() const { return medium_.hGlobal; }

  private:
    STGMEDIUM medium_ = {};
    bool filled_ = false;
};

// A global memory block locked for a scope.
class GlobalLockScope {
  public:
    explicit GlobalLockScope(HGLOBAL memory) : memory_(memory), pointer_(GlobalLock(memory)) {}
    ~GlobalLockScope() {
        if (pointer_ != nullptr) {
            GlobalUnlock(memory_);
        }
    }
    GlobalLockScope(const GlobalLockScope&) = delete;
    GlobalLockScope& operator=(const GlobalLockScope&) = delete;

    void* get() const { return pointer_; }

  private:
    HGLOBAL memory_;
    void* pointer_;
};

// The index that asks DragQueryFileW for the number of files.
constexpr UINT kCountQuery = 0xFFFFFFFF;

}  // namespace

bool readDropPaths(IDataObject* data, std::vector<std::wstring>& paths) {
    FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    StorageMedium medium;
    if (!medium.fill(data, format)) {
        return false;
    }
    const GlobalLockScope lock(medium.global());
    if (lock.get() == nullptr) {
        return true;
    }
    // DragQueryFileW takes the memory handle itself, not the locked pointer.
    const auto drop = static_cast<HDROP>(medium.global());
    const UINT count = DragQueryFileW(drop, kCountQuery, nullptr, 0);
    for (UINT index = 0; index < count; ++index) {
        // Ask for the length first: paths may be longer than the classic 260 units.
        const UINT length = DragQueryFileW(drop, index, nullptr, 0);
        if (length == 0) {
            continue;
        }
        std::wstring path(length, L'\0');
        const UINT copied = DragQueryFileW(drop, index, path.data(), length + 1);
        if (copied == 0) {
            continue;
        }
        path.resize(copied);
        paths.push_back(std::move(path));
    }
    return true;
}

}  // namespace kivshell
