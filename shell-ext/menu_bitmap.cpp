/*
 * Loads the module's icon, draws it through a memory context into a new DIB section and hands that
 * bitmap to the caller, while the icon and the context are freed on every way out.
 */
#include "menu_bitmap.h"

#include "module_state.h"

namespace kivshell {

BitmapHandle makeMenuBitmap() noexcept {
    const int size = GetSystemMetrics(SM_CXSMICON);
    const IconHandle icon(static_cast<HICON>(
        LoadImageW(dllInstance, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
    if (!icon) {
        return {};
    }
    const MemoryDc context(CreateCompatibleDC(nullptr));
    if (!context) {
        return {};
    }
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    BitmapHandle section(CreateDIBSection(context.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (section) {
        // The inner block ends the selection before the return: a bitmap still selected into a
        // context cannot be deleted or selected into another.
        const ScopedSelection selected(context.get(), section.get());
        DrawIconEx(context.get(), 0, 0, icon.get(), size, size, 0, nullptr, DI_NORMAL);
    }
    return section;
}

}  // namespace kivshell
