/*
 * Picks the unit by comparing the raw byte count with powers of 1024, then divides and rounds.
 * 1536 gives "1.5 KB"; since rounding comes after the choice, 1048575 gives "1024.0 KB". GB is the
 * largest unit, whatever the size.
 */
#include "window/format_size.h"

namespace kivrel {

QString formatSize(std::uint64_t bytes) {
    constexpr std::uint64_t kKiB = 1024;
    constexpr std::uint64_t kMiB = kKiB * 1024;
    constexpr std::uint64_t kGiB = kMiB * 1024;
    const double x = static_cast<double>(bytes);
    // QString::number is locale-independent ('.' always), fixed-point to the nearest digit.
    if (bytes < kKiB) {
        return QString::number(bytes) + QStringLiteral(" B");
    }
    if (bytes < kMiB) {
        return QString::number(x / kKiB, 'f', 1) + QStringLiteral(" KB");
    }
    if (bytes < kGiB) {
        return QString::number(x / kMiB, 'f', 2) + QStringLiteral(" MB");
    }
    return QString::number(x / kGiB, 'f', 2) + QStringLiteral(" GB");
}

}  // namespace kivrel
