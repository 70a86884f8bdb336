// Gives a library copy an icon group 1, as the product's resource script does, made in code: each
// image's top-left quarter is blue, the rest red, all opaque.
#pragma once

#include <filesystem>

namespace kivshell::test {

void addTestIconGroup(const std::filesystem::path& library);

// The colours of the test icon, as 0x00RRGGBB.
inline constexpr unsigned kIconCornerColour = 0x0000FF;
inline constexpr unsigned kIconBodyColour = 0xFF0000;

}  // namespace kivshell::test
