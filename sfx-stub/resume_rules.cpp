/*
 * Decides from the status and the Content-Range header whether an answer's bytes may join a
 * partial file. judgeDownloadAnswer goes by the status first and has the header parsed only for a
 * 206 to a resumed request. A header that does not parse yields nothing, which leads to a fresh
 * start and not to an append at a wrong position.
 */
#include "resume_rules.h"

#include <limits>

namespace kiv::stub {
namespace {

std::wstring_view trim(std::wstring_view text) {
    while (!text.empty() && (text.front() == L' ' || text.front() == L'\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// Digits only, no sign, no overflow.
std::optional<std::uint64_t> number(std::wstring_view text) {
    text = trim(text);
    if (text.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9') {
            return std::nullopt;
        }
        const auto digit = static_cast<std::uint64_t>(c - L'0');
        // Checked before multiplying, because unsigned overflow wraps silently. After
        // 1844674407370955161 a digit 5 still fits, giving the 64-bit maximum, while a 6 is
        // refused.
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace

std::optional<ContentRange> parseContentRange(std::wstring_view header) {
    header = trim(header);
    constexpr std::wstring_view kUnit = L"bytes ";
    // substr shortens instead of throwing, so a header shorter than the unit simply fails to
    // match.
    if (header.substr(0, kUnit.size()) != kUnit) {
        return std::nullopt;
    }
    header.remove_prefix(kUnit.size());
    const std::size_t dash = header.find(L'-');
    const std::size_t slash = header.find(L'/');
    // A dash after the slash would make the length computed for the last position wrap around.
    if (dash == std::wstring_view::npos || slash == std::wstring_view::npos || dash > slash) {
        return std::nullopt;
    }
    const auto first = number(header.substr(0, dash));
    const auto last = number(header.substr(dash + 1, slash - dash - 1));
    if (!first || !last || *first > *last) {
        return std::nullopt;
    }
    ContentRange range{*first, *last, std::nullopt};
    const std::wstring_view total = trim(header.substr(slash + 1));
    if (total != L"*") {
        range.total = number(total);
        // The last position is inclusive, so the total must exceed it: "bytes 100-199/200" passes,
        // "bytes 100-199/199" does not.
        if (!range.total || *range.total <= *last) {
            return std::nullopt;
        }
    }
    return range;
}

DownloadAnswer judgeDownloadAnswer(std::uint32_t status, std::uint64_t existing,
                                   std::optional<std::wstring_view> contentRange) {
    constexpr std::uint32_t kOk = 200, kPartial = 206, kRangeNotSatisfiable = 416;
    if (status == kOk) {
        return DownloadAnswer::kWriteFromZero;
    }
    // Must precede the range statuses: with no partial file to drop, asking again would repeat the
    // same request.
    if (existing == 0) {
        return DownloadAnswer::kFail;  // a 206 or 416 to a request that asked for no range
    }
    if (status == kRangeNotSatisfiable) {
        return DownloadAnswer::kDiscardPartial;
    }
    if (status == kPartial) {
        const auto range = contentRange ? parseContentRange(*contentRange) : std::nullopt;
        // With 100 bytes on disk, "bytes 100-199/200" is appended; "bytes 0-199/200" would store
        // the first 100 bytes twice.
        return range && range->first == existing ? DownloadAnswer::kAppend : DownloadAnswer::kDiscardPartial;
    }
    return DownloadAnswer::kFail;
}

}  // namespace kiv::stub
