// Reading the installer metadata text and its values the way the installer stub does. Everything
// stays UTF-8 bytes here; turning values into the stub's wide strings is the stub's business.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

// Lines end at each line feed (text after the last one is a line too); one carriage return before the
// end is dropped; a line splits at its first '=' and a line without '=' is skipped. A later line
// replaces an earlier one of the same key.
std::map<std::string, std::string> parseSfxMetadata(std::string_view text);

// choosedir: true only for exactly "1".
bool sfxFlagValue(std::string_view value);

// size: leading white space skipped, digits up to the first non-digit, 0 without digits. Too many
// digits saturate instead of wrapping.
std::uint64_t parseSfxSize(std::string_view value);

// bginterval: a signed decimal number, kept only when it lies in 1..600.
inline constexpr std::int32_t kSfxDefaultBgInterval = 6;
std::optional<std::int32_t> parseSfxBgInterval(std::string_view value);

// bg: the pieces between ';', empty ones skipped.
std::vector<std::string> splitSfxResourceList(std::string_view value);

// sha256: ASCII letters lower-cased.
std::string lowerSfxDigest(std::string_view value);

}  // namespace kiv
