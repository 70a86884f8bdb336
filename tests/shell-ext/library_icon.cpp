#include "library_icon.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace kivshell::test {

namespace {

#pragma pack(push, 2)
struct GroupHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
struct GroupEntry {
    BYTE width;
    BYTE height;
    BYTE colourCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

// One icon image as the resource holds it: a 32-bit DIB of double height (colour rows bottom-up,
// then the AND mask).
std::vector<BYTE> iconImage(int size) {
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof(header);
    header.biWidth = size;
    header.biHeight = size * 2;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    const int maskRow = ((size + 31) / 32) * 4;
    std::vector<BYTE> image(sizeof(header) + size * size * 4 + maskRow * size, 0);
    std::memcpy(image.data(), &header, sizeof(header));
    auto* pixels = reinterpret_cast<std::uint32_t*>(image.data() + sizeof(header));
    for (int row = 0; row < size; ++row) {
        const int y = size - 1 - row;  // bottom-up
        for (int x = 0; x < size; ++x) {
            const bool corner = x < size / 2 && y < size / 2;
            pixels[row * size + x] = 0xFF000000u | (corner ? kIconCornerColour : kIconBodyColour);
        }
    }
    return image;
}

}  // namespace

void addTestIconGroup(const std::filesystem::path& library) {
    const int sizes[] = {16, 24, 32, 48};
    const HANDLE update = BeginUpdateResourceW(library.c_str(), FALSE);
    if (update == nullptr) {
        throw std::runtime_error("cannot open the library's resources");
    }
    const WORD neutral = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
    std::vector<BYTE> group(sizeof(GroupHeader));
    const GroupHeader header = {0, 1, static_cast<WORD>(std::size(sizes))};
    std::memcpy(group.data(), &header, sizeof(header));
    WORD id = 1;
    for (const int size : sizes) {
        std::vector<BYTE> image = iconImage(size);
        UpdateResourceW(update, RT_ICON, MAKEINTRESOURCEW(id), neutral, image.data(),
                        static_cast<DWORD>(image.size()));
        const GroupEntry entry = {static_cast<BYTE>(size),
                                  static_cast<BYTE>(size),
                                  0,
                                  0,
                                  1,
                                  32,
                                  static_cast<DWORD>(image.size()),
                                  id};
        const auto* raw = reinterpret_cast<const BYTE*>(&entry);
        group.insert(group.end(), raw, raw + sizeof(entry));
        ++id;
    }
    UpdateResourceW(update, RT_GROUP_ICON, MAKEINTRESOURCEW(1), neutral, group.data(),
                    static_cast<DWORD>(group.size()));
    if (!EndUpdateResourceW(update, FALSE)) {
        throw std::runtime_error("cannot write the library's resources");
    }
}

}  // namespace kivshell::test
