// The library's icon resources: read back from the built library, or replaced in a copy.
#pragma once

#include <windows.h>

#include <filesystem>
#include <vector>

namespace kivshell::test {

// Replaces every resource of a library copy by an icon group 1 made in code: each image's top-left
// quarter is blue, the rest red, all opaque.
void addTestIconGroup(const std::filesystem::path& library);

// Removes every resource of a library copy, so that it has no icon.
void removeResources(const std::filesystem::path& library);

struct IconImage {
    int size = 0;      // from the group's directory; 256 is stored there as 0
    bool png = false;  // the image data is a PNG file
};

// The images of a loaded module's icon group 1, in the group's order; empty when it has none.
std::vector<IconImage> iconGroupImages(HMODULE module);

// The colours of the test icon, as 0x00RRGGBB.
inline constexpr unsigned kIconCornerColour = 0x0000FF;
inline constexpr unsigned kIconBodyColour = 0xFF0000;

}  // namespace kivshell::test
