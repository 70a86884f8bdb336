// The header's background pictures, decoded once at window creation from the installer's resources.
// UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "window/gdiplus_objects.h"

namespace kiv::stub {

struct BackgroundImages {
    std::vector<GdipImagePtr> images;              // the decodable pictures, in the order of bg
    std::vector<std::vector<std::uint8_t>> bytes;  // the resource bytes of every loaded picture
};

// For each resource name in order: its bytes (a name without bytes is skipped), decoded by GDI+
// through a memory stream; pictures that do not decode are skipped without message.
BackgroundImages loadBackgroundImages(const GdiPlus& api, std::vector<std::vector<std::uint8_t>> resources);

}  // namespace kiv::stub
