/*
 * Pure calculation and string building, usable without a window or GDI+.
 */
#include "window/header_geometry.h"

#include <algorithm>

namespace kiv::stub {

PlacedRect coverRect(unsigned iw, unsigned ih, int width, int height) {
    double scale = 1.0;
    if (iw != 0 && ih != 0) {
        // The larger ratio leaves no gap: 800 x 600 in 680 x 250 takes 0.85 over 0.417, giving 680
        // x 510 at (0, -130).
        scale = std::max(static_cast<double>(height) / ih, static_cast<double>(width) / iw);
    }
    const double w = scale * iw;
    const double h = scale * ih;
    return {(width - w) * 0.5, (height - h) * 0.5, w, h};
}

std::wstring headerTitle(const std::wstring& name, const std::wstring& version) {
    return version.empty() ? name : name + L"  " + version;
}

}  // namespace kiv::stub
