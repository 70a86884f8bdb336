// Owning pointers for GDI+ objects made through the flat interface: each is deleted by its own
// flat delete function when the pointer goes out of scope.
#pragma once

#include <memory>

#include "window/gdiplus_api.h"

namespace kiv::stub {

// Holds the delete function as a value, since GDI+ addresses are known only at run time. A pointer
// made with it must be gone before the GdiPlus it came from, whose destructor ends the session.
template <class T>
struct GdipDeleter {
    Gdiplus::GpStatus(WINGDIPAPI* remove)(T*) = nullptr;
    void operator()(T* object) const {
        // remove is null in a default-constructed GdipPtr, which would not delete an object given
        // to it later through reset().
        if (object && remove) {
            remove(object);
        }
    }
};

template <class T>
using GdipPtr = std::unique_ptr<T, GdipDeleter<T>>;

using GdipImagePtr = GdipPtr<Gdiplus::GpImage>;
using GdipGraphicsPtr = GdipPtr<Gdiplus::GpGraphics>;
using GdipBrushPtr = GdipPtr<Gdiplus::GpBrush>;
using GdipPenPtr = GdipPtr<Gdiplus::GpPen>;
using GdipFontPtr = GdipPtr<Gdiplus::GpFont>;
using GdipFontFamilyPtr = GdipPtr<Gdiplus::GpFontFamily>;

// A null image gives an empty pointer, so callers can wrap a create call's result first and test
// the pointer afterwards. Bitmaps fit as well, as GpBitmap derives from GpImage.
inline GdipImagePtr ownImage(const GdiPlus& api, Gdiplus::GpImage* image) {
    return GdipImagePtr(image, {api.GdipDisposeImage});
}
inline GdipGraphicsPtr ownGraphics(const GdiPlus& api, Gdiplus::GpGraphics* graphics) {
    return GdipGraphicsPtr(graphics, {api.GdipDeleteGraphics});
}
// Takes solid fills and line gradients alike, both being derived from GpBrush.
inline GdipBrushPtr ownBrush(const GdiPlus& api, Gdiplus::GpBrush* brush) {
    return GdipBrushPtr(brush, {api.GdipDeleteBrush});
}
inline GdipPenPtr ownPen(const GdiPlus& api, Gdiplus::GpPen* pen) {
    return GdipPenPtr(pen, {api.GdipDeletePen});
}
inline GdipFontPtr ownFont(const GdiPlus& api, Gdiplus::GpFont* font) {
    return GdipFontPtr(font, {api.GdipDeleteFont});
}
inline GdipFontFamilyPtr ownFontFamily(const GdiPlus& api, Gdiplus::GpFontFamily* family) {
    return GdipFontFamilyPtr(family, {api.GdipDeleteFontFamily});
}

}  // namespace kiv::stub
