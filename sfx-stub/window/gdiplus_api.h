// GDI+ for the installer window: the flat interface, taken at run time from the system folder's
// gdiplus.dll (never by the search order, since installers run from download folders), and one
// started GDI+ session whose lifetime is this object's. UI thread only.
#pragma once

#include <windows.h>
// clang-format off
#include <objidl.h>
#include <gdiplus.h>
// clang-format on

#include <memory>

#include <optional>

#include "common/system_library.h"

namespace kiv::stub {

// The flat functions the window paints with.
#define KIV_GDIPLUS_FUNCTIONS(X)         \
    X(GdipCreateBitmapFromScan0)         \
    X(GdipGetImageGraphicsContext)       \
    X(GdipCreateFromHDC)                 \
    X(GdipDeleteGraphics)                \
    X(GdipDisposeImage)                  \
    X(GdipLoadImageFromStream)           \
    X(GdipGetImageWidth)                 \
    X(GdipGetImageHeight)                \
    X(GdipSetSmoothingMode)              \
    X(GdipSetClipRectI)                  \
    X(GdipResetClip)                     \
    X(GdipDrawImageRect)                 \
    X(GdipDrawImageRectI)                \
    X(GdipCreateFontFamilyFromName)      \
    X(GdipGetGenericFontFamilySansSerif) \
    X(GdipDeleteFontFamily)              \
    X(GdipCreateFont)                    \
    X(GdipDeleteFont)                    \
    X(GdipCreateSolidFill)               \
    X(GdipCreateLineBrush)               \
    X(GdipDeleteBrush)                   \
    X(GdipCreatePen1)                    \
    X(GdipDeletePen)                     \
    X(GdipDrawString)                    \
    X(GdipFillRectangleI)                \
    X(GdipDrawLineI)                     \
    X(GdipDrawPolygon)

class GdiPlus {
  public:
    // Loads the library, finds every function and starts GDI+ version 1 (no debug callback,
    // background thread and external codecs not suppressed). Null when any step fails; the window
    // then paints nothing of its own.
    static std::unique_ptr<GdiPlus> start();
    ~GdiPlus();  // shuts the session down; every GDI+ object must be gone by then
    GdiPlus(const GdiPlus&) = delete;
    GdiPlus& operator=(const GdiPlus&) = delete;

#define KIV_GDIPLUS_MEMBER(fn) decltype(&Gdiplus::DllExports::fn) fn = nullptr;
    KIV_GDIPLUS_FUNCTIONS(KIV_GDIPLUS_MEMBER)
#undef KIV_GDIPLUS_MEMBER

  private:
    GdiPlus() = default;

    std::optional<SystemLibrary> library_;
    decltype(&Gdiplus::GdiplusShutdown) shutdown_ = nullptr;
    ULONG_PTR token_ = 0;
};

}  // namespace kiv::stub
