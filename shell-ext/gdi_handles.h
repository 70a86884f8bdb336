// Owners of the GDI and user objects that the menu picture needs, each freed by its own call.
#pragma once

#include <windows.h>

#include <utility>

namespace kivshell {

template <typename Handle, auto Free>
class UniqueHandle {
  public:
    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) noexcept : handle_(handle) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            reset(std::exchange(other.handle_, nullptr));
        }
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    void reset(Handle handle = nullptr) noexcept {
        if (handle_ != nullptr) {
            Free(handle_);
        }
        handle_ = handle;
    }
    Handle get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return handle_ != nullptr; }

  private:
    Handle handle_ = nullptr;
};

inline void deleteGdiObject(HGDIOBJ object) noexcept {
    DeleteObject(object);
}
inline void deleteDeviceContext(HDC context) noexcept {
    DeleteDC(context);
}
inline void destroyIcon(HICON icon) noexcept {
    DestroyIcon(icon);
}

using BitmapHandle = UniqueHandle<HBITMAP, deleteGdiObject>;
using MemoryDc = UniqueHandle<HDC, deleteDeviceContext>;
using IconHandle = UniqueHandle<HICON, destroyIcon>;

// Selects an object into a device context for a scope, then puts the previous one back.
class ScopedSelection {
  public:
    ScopedSelection(HDC context, HGDIOBJ object) noexcept
        : context_(context), previous_(SelectObject(context, object)) {}
    ~ScopedSelection() { SelectObject(context_, previous_); }
    ScopedSelection(const ScopedSelection&) = delete;
    ScopedSelection& operator=(const ScopedSelection&) = delete;

  private:
    HDC context_;
    HGDIOBJ previous_;
};

}  // namespace kivshell
