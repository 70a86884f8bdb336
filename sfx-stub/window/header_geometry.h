// The header's arithmetic, apart from any drawing: where a background picture lands and what the
// title reads.
#pragma once

#include <string>

namespace kiv::stub {

struct PlacedRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// A picture of iw x ih scaled to cover an area of width x height and centred on it: the overflow
// lies equally on both sides and is clipped by the caller. A picture without size keeps scale 1.
PlacedRect coverRect(unsigned iw, unsigned ih, int width, int height);

// The product name, followed by two spaces and the version when there is one.
std::wstring headerTitle(const std::wstring& name, const std::wstring& version);

}  // namespace kiv::stub
