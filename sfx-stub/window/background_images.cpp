/*
 * Turns raw resource bytes into GDI+ images. Buffers that do not decode are kept all the same, so
 * the two lists can differ in length and their indexes need not match.
 */
#include "window/background_images.h"

#include <shlwapi.h>

#include "common/com_ptr.h"

namespace kiv::stub {

BackgroundImages loadBackgroundImages(const GdiPlus& api, std::vector<std::vector<std::uint8_t>> resources) {
    BackgroundImages loaded;
    for (std::vector<std::uint8_t>& bytes : resources) {
        if (bytes.empty()) {
            continue;
        }
        loaded.bytes.push_back(std::move(bytes));
        // The loop's bytes has been moved from, so address and size must come from the stored
        // vector.
        const std::vector<std::uint8_t>& kept = loaded.bytes.back();
        kiv::ComPtr<IStream> stream;
        *stream.receive() = SHCreateMemStream(kept.data(), static_cast<UINT>(kept.size()));
        if (!stream) {
            continue;
        }
        Gdiplus::GpImage* image = nullptr;
        const Gdiplus::GpStatus status = api.GdipLoadImageFromStream(stream.get(), &image);
        // Owned before the status is examined, so an image returned along with an error is
        // disposed of too.
        GdipImagePtr owned = ownImage(api, image);
        if (status == Gdiplus::Ok && owned) {
            loaded.images.push_back(std::move(owned));
        }
    }
    return loaded;
}

}  // namespace kiv::stub
