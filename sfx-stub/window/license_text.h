// The licence agreement as the multi-line text box shows it. Portable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kiv::stub {

// The resource's UTF-8 bytes without a leading byte-order mark, as wide characters, with every line
// feed that has no carriage return before it turned into carriage return + line feed.
std::wstring licenseDisplayText(const std::vector<std::uint8_t>& bytes);

}  // namespace kiv::stub
