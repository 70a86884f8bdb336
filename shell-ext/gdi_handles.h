// Owners of the GDI and user objects that the menu picture needs, each freed by its own call.
#pragma once

#include <windows.h>

#include "common/unique_handle.h"

namespace kivshell {

struct GdiObjectDeleter {
    void operator()(HGDIOBJ object) const noexcept { DeleteObject(object); }
};
struct DeviceContextDeleter {
    void operator()(HDC context) const noexcept { DeleteDC(context); }
};
struct IconDestroyer {
    void operator()(HICON icon) const noexcept { DestroyIcon(icon); }
};

using BitmapHandle = kiv::UniqueHandle<HBITMAP, GdiObjectDeleter>;
using MemoryDc = kiv::UniqueHandle<HDC, DeviceContextDeleter>;
using IconHandle = kiv::UniqueHandle<HICON, IconDestroyer>;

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
