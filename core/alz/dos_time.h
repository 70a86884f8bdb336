// MS-DOS date and time values, as ALZ records modification times (local time, two-second steps).
#pragma once

#include <cstdint>

namespace kiv {

// Milliseconds since 1970-01-01 UTC, read as local time; 0 for an invalid date (month outside
// 1..12, day 0) or for a time at or before 1970.
std::int64_t dosTimeToUnixMs(std::uint32_t dosTime);

}  // namespace kiv
