/*
 * Builds an icon group in memory and writes it into a library file's resources, strips those
 * resources, or reads the group back from a loaded module. Writer and reader share one packed
 * layout, a GroupHeader followed by one GroupEntry per image, and each entry's id leads to a
 * separate RT_ICON resource with the pixels. The two writing functions open the file by its path
 * and throw when it cannot be opened or committed. The reading function takes a module handle and
 * returns an empty list when there is nothing to read.
 */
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
// Packed to 14 bytes. With default alignment the struct would grow to 16, and entries after the
// first would sit at the wrong offset in the resource.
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
    // A mask row holds one bit per pixel and is padded to four bytes: size 16 gives 4 bytes, size
    // 48 gives 8.
    const int maskRow = ((size + 31) / 32) * 4;
    // The zero fill also serves as the AND mask, where a clear bit hides nothing. For size 16 the
    // total is 40 + 1024 + 64 = 1128 bytes.
    std::vector<BYTE> image(sizeof(header) + size * size * 4 + maskRow * size, 0);
    std::memcpy(image.data(), &header, sizeof(header));
    auto* pixels = reinterpret_cast<std::uint32_t*>(image.data() + sizeof(header));
    for (int row = 0; row < size; ++row) {
        // For size 16, row 0 in memory is y 15, so the blue corner lands in rows 8 to 15.
        const int y = size - 1 - row;  // bottom-up
        for (int x = 0; x < size; ++x) {
            const bool corner = x < size / 2 && y < size / 2;
            // The top byte is the alpha value; left at zero, the pixel would count as transparent.
            pixels[row * size + x] = 0xFF000000u | (corner ? kIconCornerColour : kIconBodyColour);
        }
    }
    return image;
}

}  // namespace

void addTestIconGroup(const std::filesystem::path& library) {
    const int sizes[] = {16, 24, 32, 48};
    // The built library's own icon goes, so that only the test images can be drawn.
    const HANDLE update = BeginUpdateResourceW(library.c_str(), TRUE);
    if (update == nullptr) {
        throw std::runtime_error("cannot open the library's resources");
    }
    const WORD neutral = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
    std::vector<BYTE> group(sizeof(GroupHeader));
    const GroupHeader header = {0, 1, static_cast<WORD>(std::size(sizes))};
    std::memcpy(group.data(), &header, sizeof(header));
    // Image ids run from 1 to 4. Image 1 and group 1 do not clash, because resource names are
    // separate for each type.
    WORD id = 1;
    for (const int size : sizes) {
        std::vector<BYTE> image = iconImage(size);
        UpdateResourceW(update, RT_ICON, MAKEINTRESOURCEW(id), neutral, image.data(),
                        static_cast<DWORD>(image.size()));
        // The sizes fit a BYTE directly; only 256 would need the special value 0. The colour count
        // is 0 because a 32-bit image has no palette.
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
    // The updates are only collected until this call; FALSE writes them to the file, TRUE would
    // discard them.
    if (!EndUpdateResourceW(update, FALSE)) {
        throw std::runtime_error("cannot write the library's resources");
    }
}

void removeResources(const std::filesystem::path& library) {
    // TRUE drops the existing resources, so committing without adding one leaves none.
    const HANDLE update = BeginUpdateResourceW(library.c_str(), TRUE);
    if (update == nullptr || !EndUpdateResourceW(update, FALSE)) {
        throw std::runtime_error("cannot remove the library's resources");
    }
}

std::vector<IconImage> iconGroupImages(HMODULE module) {
    // Copies a resource's bytes, or gives an empty vector when one of the steps fails. The type
    // comes first here, while FindResourceW wants the name first.
    const auto bytesOf = [module](LPCWSTR type, LPCWSTR name) -> std::vector<BYTE> {
        const HRSRC found = FindResourceW(module, name, type);
        const HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
        const auto* data = loaded != nullptr ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
        if (data == nullptr) {
            return {};
        }
        return {data, data + SizeofResource(module, found)};
    };
    const std::vector<BYTE> group = bytesOf(RT_GROUP_ICON, MAKEINTRESOURCEW(1));
    if (group.size() < sizeof(GroupHeader)) {
        return {};
    }
    GroupHeader header;
    std::memcpy(&header, group.data(), sizeof(header));
    std::vector<IconImage> images;
    // Bounded by the stored count and by the bytes present: the fourth entry needs 6 + 4 * 14 = 62
    // bytes.
    for (WORD i = 0; i < header.count && sizeof(header) + (i + 1) * sizeof(GroupEntry) <= group.size(); ++i) {
        GroupEntry entry;
        std::memcpy(&entry, group.data() + sizeof(header) + i * sizeof(GroupEntry), sizeof(entry));
        // An entry whose image is missing is still listed, with png false.
        const std::vector<BYTE> image = bytesOf(RT_ICON, MAKEINTRESOURCEW(entry.id));
        static const BYTE kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        IconImage read;
        read.size = entry.width == 0 ? 256 : entry.width;
        read.png = image.size() >= sizeof(kPngSignature) &&
                   std::memcmp(image.data(), kPngSignature, sizeof(kPngSignature)) == 0;
        images.push_back(read);
    }
    return images;
}

}  // namespace kivshell::test
