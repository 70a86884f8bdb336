// Painting of the installer window's client area: the header (background picture or hexagon
// pattern, with the title and its shadow), the light lower panel and the amber divider. Everything
// is drawn into an off-screen bitmap and copied in one operation, so the window never flickers.
// UI thread only; failures of GDI+ leave parts unpainted and are otherwise silent.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "window/gdiplus_objects.h"
#include "window/installer_layout.h"

namespace kiv::stub {

struct HeaderScene {
    InstallerLayout layout;
    const std::vector<GdipImagePtr>* images = nullptr;  // the decodable background pictures; may be empty
    unsigned slide = 0;                                 // the picture shown is images[slide mod count]
    std::wstring title;                                 // see headerTitle
};

// Paints the whole client area (layout.width x layout.height) into `dc` at (0, 0).
void paintInstaller(const GdiPlus& api, HDC dc, const HeaderScene& scene);

// The default header background: a brown-to-amber gradient under faint white hexagon outlines that
// stand on a point and tile the area.
void drawHexPattern(const GdiPlus& api, Gdiplus::GpGraphics* graphics, int width, int height);

}  // namespace kiv::stub
