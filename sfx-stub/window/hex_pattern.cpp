/*
 * Paints the default header backdrop in two layers, a vertical gradient and a grid of hexagon
 * outlines above it. A layer whose brush or pen cannot be made is left out. The grid starts
 * outside the area and runs past its far edges, so the caller's clip has to cut the overhang.
 */
#include <array>
#include <cmath>

#include "window/header_painting.h"

namespace kiv::stub {

namespace {

constexpr float kRadius = 26.0f;
constexpr double kColumnStep = 45.0333208;  // radius x sqrt(3): neighbours in a row touch
constexpr double kRowStep = 39.0;           // 1.5 x radius: rows interlock
constexpr double kPi = 3.14159265;

// Packs to 0xAARRGGBB without range checks: argb(255, 74, 55, 13) is 0xFF4A370D.
constexpr Gdiplus::ARGB argb(unsigned a, unsigned r, unsigned g, unsigned b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace

void drawHexPattern(const GdiPlus& api, Gdiplus::GpGraphics* graphics, int width, int height) {
    const Gdiplus::PointF top(0.0f, 0.0f);
    const Gdiplus::PointF bottom(0.0f, static_cast<float>(height));
    Gdiplus::GpLineGradient* gradient = nullptr;
    api.GdipCreateLineBrush(&top, &bottom, argb(255, 74, 55, 13), argb(255, 138, 102, 20),
                            Gdiplus::WrapModeTile, &gradient);
    GdipBrushPtr brush = ownBrush(api, gradient);
    if (brush) {
        api.GdipFillRectangleI(graphics, brush.get(), 0, 0, width, height);
    }

    Gdiplus::GpPen* rawPen = nullptr;
    api.GdipCreatePen1(argb(26, 255, 255, 255), 1.2f, Gdiplus::UnitWorld, &rawPen);
    GdipPenPtr pen = ownPen(api, rawPen);
    if (!pen) {
        return;
    }
    int row = 0;
    // y is a row's centre line. For a height of 250 the rows run from -26 to 247, eight in all.
    for (double y = -26.0; y < height + 26.0; y += kRowStep, ++row) {
        // Odd rows start half a step further right, at about -22.5 instead of -45, so they fall
        // into the gaps of their neighbours.
        const double firstX = -kColumnStep + (row % 2 == 1 ? kColumnStep / 2 : 0.0);
        for (double x = firstX; x < width + kColumnStep; x += kColumnStep) {
            std::array<Gdiplus::PointF, 6> corners;
            for (int i = 0; i < 6; ++i) {
                // The angles are -30, 30, 90, 150, 210 and 270 degrees; 90 and 270 lie straight
                // below and above the centre, which puts the hexagon on a point.
                const double angle = (i * 60 - 30) * kPi / 180;
                corners[i] = Gdiplus::PointF(static_cast<float>(x + kRadius * std::cos(angle)),
                                             static_cast<float>(y + kRadius * std::sin(angle)));
            }
            api.GdipDrawPolygon(graphics, pen.get(), corners.data(), static_cast<INT>(corners.size()));
        }
    }
}

}  // namespace kiv::stub
