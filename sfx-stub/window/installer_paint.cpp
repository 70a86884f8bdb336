/*
 * Composes a whole frame in a bitmap of the client size and copies it to the window's device
 * context at the end. The layers build on each other in a fixed order: clipped background, title
 * shadow, title, lower panel, divider. GDI+ results go into owning pointers, and an empty one
 * skips just the part that needs it; without the bitmap, its graphics or the target context
 * nothing reaches the window.
 */
#include "window/header_geometry.h"
#include "window/header_painting.h"

namespace kiv::stub {

namespace {

constexpr Gdiplus::ARGB argb(unsigned a, unsigned r, unsigned g, unsigned b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Alpha 120 of 255 lets about half of the background show through the shadow.
constexpr Gdiplus::ARGB kShadow = argb(120, 0, 0, 0);
constexpr Gdiplus::ARGB kTitle = argb(255, 255, 255, 255);
constexpr Gdiplus::ARGB kPanel = argb(255, 255, 253, 248);
constexpr Gdiplus::ARGB kAmber = argb(255, 245, 184, 0);
constexpr float kTitlePoints = 21.0f;

GdipFontFamilyPtr sansSerif(const GdiPlus& api) {
    Gdiplus::GpFontFamily* family = nullptr;
    api.GdipGetGenericFontFamilySansSerif(&family);
    return ownFontFamily(api, family);
}

// "맑은 고딕" where the system has it, else the generic sans-serif family.
GdipFontPtr titleFont(const GdiPlus& api) {
    Gdiplus::GpFontFamily* preferred = nullptr;
    api.GdipCreateFontFamilyFromName(L"맑은 고딕", nullptr, &preferred);
    GdipFontFamilyPtr family = ownFontFamily(api, preferred);
    if (!family) {
        family = sansSerif(api);
    }
    Gdiplus::GpFont* font = nullptr;
    if (family) {
        api.GdipCreateFont(family.get(), kTitlePoints, Gdiplus::FontStyleBold, Gdiplus::UnitPoint, &font);
    }
    // Also reached when the preferred family exists but yields no bold font, so the generic family
    // gets its chance then as well.
    if (!font) {
        GdipFontFamilyPtr fallback = sansSerif(api);
        if (fallback) {
            api.GdipCreateFont(fallback.get(), kTitlePoints, Gdiplus::FontStyleBold, Gdiplus::UnitPoint,
                               &font);
        }
    }
    // Empty when both attempts failed; paintInstaller() then leaves the title out.
    return ownFont(api, font);
}

void drawText(const GdiPlus& api, Gdiplus::GpGraphics* graphics, const std::wstring& text,
              const Gdiplus::GpFont* font, Gdiplus::ARGB colour, float x, float y) {
    Gdiplus::GpSolidFill* fill = nullptr;
    api.GdipCreateSolidFill(colour, &fill);
    GdipBrushPtr brush = ownBrush(api, fill);
    if (!brush) {
        return;
    }
    const Gdiplus::RectF at(x, y, 0.0f, 0.0f);  // no size: the text is never wrapped
    api.GdipDrawString(graphics, text.c_str(), static_cast<INT>(text.size()), font, &at, nullptr,
                       brush.get());
}

// Relies on the clip set by paintInstaller(), because a covering picture usually reaches beyond
// the header.
void drawHeaderBackground(const GdiPlus& api, Gdiplus::GpGraphics* graphics, const HeaderScene& scene) {
    const InstallerLayout& l = scene.layout;
    if (!scene.images || scene.images->empty()) {
        drawHexPattern(api, graphics, l.width, l.headerHeight);
        return;
    }
    // The modulo lets slide grow freely: with 3 pictures, slide 7 shows images[1]. The test for an
    // empty list above keeps the divisor from being 0.
    Gdiplus::GpImage* image = (*scene.images)[scene.slide % scene.images->size()].get();
    // The sizes stay 0 if a query fails, a case coverRect() handles without dividing.
    UINT iw = 0;
    UINT ih = 0;
    api.GdipGetImageWidth(image, &iw);
    api.GdipGetImageHeight(image, &ih);
    // A 1000 x 1000 picture over 680 x 250 becomes 680 x 680 at (0, -215), so 215 pixels are cut
    // off at the top and at the bottom.
    const PlacedRect at = coverRect(iw, ih, l.width, l.headerHeight);
    api.GdipDrawImageRect(graphics, image, static_cast<float>(at.x), static_cast<float>(at.y),
                          static_cast<float>(at.width), static_cast<float>(at.height));
}

}  // namespace

void paintInstaller(const GdiPlus& api, HDC dc, const HeaderScene& scene) {
    const InstallerLayout& l = scene.layout;
    Gdiplus::GpBitmap* rawBitmap = nullptr;
    // Stride 0 with a null pixel pointer makes GDI+ allocate the pixels itself.
    api.GdipCreateBitmapFromScan0(l.width, l.height, 0, PixelFormat32bppARGB, nullptr, &rawBitmap);
    GdipImagePtr bitmap = ownImage(api, rawBitmap);
    if (!bitmap) {
        return;
    }
    Gdiplus::GpGraphics* rawGraphics = nullptr;
    api.GdipGetImageGraphicsContext(bitmap.get(), &rawGraphics);
    // Declared after bitmap and therefore deleted before it, as the graphics draws on that bitmap.
    GdipGraphicsPtr graphics = ownGraphics(api, rawGraphics);
    if (!graphics) {
        return;
    }
    api.GdipSetSmoothingMode(graphics.get(), Gdiplus::SmoothingModeAntiAlias);

    api.GdipSetClipRectI(graphics.get(), 0, 0, l.width, l.headerHeight, Gdiplus::CombineModeReplace);
    drawHeaderBackground(api, graphics.get(), scene);
    // The clip must be lifted before the panel is filled, since the panel lies wholly below the
    // header.
    api.GdipResetClip(graphics.get());

    GdipFontPtr font = titleFont(api);
    if (font) {
        const float bottom = static_cast<float>(l.headerHeight);
        // The shadow goes first, 2 pixels right of and below the title: for a header of 250 it
        // starts at y = 200 and the title at 198.
        drawText(api, graphics.get(), scene.title, font.get(), kShadow, 24.0f, bottom - 50.0f);
        drawText(api, graphics.get(), scene.title, font.get(), kTitle, 22.0f, bottom - 52.0f);
    }

    Gdiplus::GpSolidFill* panelFill = nullptr;
    api.GdipCreateSolidFill(kPanel, &panelFill);
    // Filled after the title, so that text reaching below the header's edge is covered. A 400
    // pixel window with a 250 header gets a panel of 150.
    if (GdipBrushPtr panel = ownBrush(api, panelFill)) {
        api.GdipFillRectangleI(graphics.get(), panel.get(), 0, l.headerHeight, l.width,
                               l.height - l.headerHeight);
    }
    // The line is 2 wide and centred on the edge between header and panel, so it has to come after
    // both or the panel would hide its lower half.
    Gdiplus::GpPen* rawPen = nullptr;
    api.GdipCreatePen1(kAmber, 2.0f, Gdiplus::UnitWorld, &rawPen);
    if (GdipPenPtr divider = ownPen(api, rawPen)) {
        api.GdipDrawLineI(graphics.get(), divider.get(), 0, l.headerHeight, l.width, l.headerHeight);
    }

    Gdiplus::GpGraphics* rawTarget = nullptr;
    api.GdipCreateFromHDC(dc, &rawTarget);
    if (GdipGraphicsPtr target = ownGraphics(api, rawTarget)) {
        // Giving the size explicitly copies pixel for pixel; without it GDI+ would scale by the
        // resolutions of bitmap and target.
        api.GdipDrawImageRectI(target.get(), bitmap.get(), 0, 0, l.width, l.height);
    }
}

}  // namespace kiv::stub
