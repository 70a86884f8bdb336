/*
 * Converts wide text to integers of fixed width. One parser reads blanks, a sign and decimal
 * digits and reports sign, magnitude and overflow; the conversions differ in the limit they pass
 * and in how they clamp and apply the sign.
 */
#include "numbers.h"

#include <cwctype>
#include <limits>

namespace kiv::cli {
namespace {

struct Parsed {
    bool negative = false;
    bool overflow = false;  // the magnitude exceeds `limit`
    std::uint64_t magnitude = 0;
};

Parsed parse(const std::wstring& text, std::uint64_t limit) {
    Parsed result;
    std::size_t i = 0;
    while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i]))) {
        ++i;
    }
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        result.negative = text[i] == L'-';
        ++i;
    }
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        const auto digit = static_cast<std::uint64_t>(text[i] - L'0');
        // Tested before multiplying, so the magnitude never passes the limit: with limit
        // 4294967295, 429496729 may be followed by 5 but not by 6, since (limit - 6) / 10 is
        // 429496728.
        if (result.overflow || result.magnitude > (limit - digit) / 10) {
            result.overflow = true;
            continue;
        }
        result.magnitude = result.magnitude * 10 + digit;
    }
    return result;
}

}  // namespace

std::int32_t wcstol32(const std::wstring& text) {
    constexpr std::uint64_t maxMagnitude = 2147483648ULL;  // of the most negative value
    const Parsed p = parse(text, maxMagnitude);
    if (p.negative) {
        return p.overflow ? std::numeric_limits<std::int32_t>::min()
                          : static_cast<std::int32_t>(-static_cast<std::int64_t>(p.magnitude));
    }
    // The limit admits 2147483648 for the negative side only; without a sign that value is clamped
    // to 2147483647.
    if (p.overflow || p.magnitude > 2147483647ULL) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(p.magnitude);
}

std::uint32_t wcstoul32(const std::wstring& text) {
    const Parsed p = parse(text, 4294967295ULL);
    if (p.overflow) {
        return std::numeric_limits<std::uint32_t>::max();
    }
    const auto value = static_cast<std::uint32_t>(p.magnitude);
    // Negation wraps modulo 2^32, so "-1" gives 4294967295.
    return p.negative ? static_cast<std::uint32_t>(0u - value) : value;
}

std::uint64_t wcstoull64(const std::wstring& text) {
    const Parsed p = parse(text, std::numeric_limits<std::uint64_t>::max());
    if (p.overflow) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return p.negative ? 0 - p.magnitude : p.magnitude;
}

}  // namespace kiv::cli
