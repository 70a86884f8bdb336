// How a download answer is used: appended to the partial file, written from zero, or refused.
// Portable, so the rules are tested without a network.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kiv::stub {

// "bytes first-last/total" (total may be "*"), as a 206 answer states the part it carries.
struct ContentRange {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    std::optional<std::uint64_t> total;
};

// Nothing unless the text has exactly that form (spaces around the parts allowed, first <= last).
std::optional<ContentRange> parseContentRange(std::wstring_view header);

enum class DownloadAnswer {
    kAppend,          // 206 continuing exactly at the partial file's end
    kWriteFromZero,   // 200: the whole file (the server ignored the range or was not asked)
    kDiscardPartial,  // the range answer cannot be used: drop the partial file and ask for all of it
    kFail,            // "download failed (HTTP " + status + ")"
};

// The answer to a request that asked for the bytes from `existing` on (0 = no range asked). A 206
// is used only when its Content-Range starts at `existing`; a 416 or an unusable 206 discards the
// partial file, so a download that cannot resume starts again instead of failing forever.
DownloadAnswer judgeDownloadAnswer(std::uint32_t status, std::uint64_t existing,
                                   std::optional<std::wstring_view> contentRange);

}  // namespace kiv::stub
