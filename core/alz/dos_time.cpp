/*
 * Unpacks the bit fields of a DOS date and time into a calendar time and lets mktime apply the
 * local time zone.
 */
#include "alz/dos_time.h"

#include <ctime>

namespace kiv {

std::int64_t dosTimeToUnixMs(std::uint32_t dosTime) {
    std::tm local{};
    local.tm_sec = static_cast<int>(dosTime & 0x1F) * 2;
    local.tm_min = static_cast<int>((dosTime >> 5) & 0x3F);
    local.tm_hour = static_cast<int>((dosTime >> 11) & 0x1F);
    local.tm_mday = static_cast<int>((dosTime >> 16) & 0x1F);
    const int month = static_cast<int>((dosTime >> 21) & 0x0F);
    local.tm_mon = month - 1;
    // DOS years count from 1980 and tm years from 1900, hence 80: 0x526428C4 holds year 41, which
    // gives 121, or 2021, and its seconds field 4 means 8.
    local.tm_year = static_cast<int>((dosTime >> 25) & 0x7F) + 80;
    local.tm_isdst = -1;  // the library knows whether daylight saving applied on that date
    // Checked first because mktime would quietly roll month 0 or day 0 into the previous period.
    if (month < 1 || month > 12 || local.tm_mday == 0) {
        return 0;
    }
    const std::time_t seconds = std::mktime(&local);
    if (seconds <= 0) {
        return 0;
    }
    return static_cast<std::int64_t>(seconds) * 1000;
}

}  // namespace kiv
