/*
 * Splits the metadata text into a key-to-value map and leaves each value as raw text. The
 * remaining functions each interpret one kind of value and are called separately by whoever needs
 * it. Malformed input is skipped or mapped to zero or nullopt instead of being reported as an
 * error. Results are copies, so they may outlive the text passed in.
 */
#include "sfx/metadata_text.h"

#include <limits>

namespace kiv {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The C library's idea of white space in the "C" locale.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view skipSpace(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) {
        ++i;
    }
    return text.substr(i);
}

// Digits at the start of text, saturating at limit.
std::uint64_t leadingDigits(std::string_view text, std::uint64_t limit, bool& any) {
    std::uint64_t value = 0;
    any = false;
    for (const char c : text) {
        if (!isDigit(c)) {
            break;
        }
        any = true;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, so the sum cannot wrap. With limit 1000 and digit 9 the bound
        // is 99: 99 becomes 999, while 100 becomes 1000. Once at the limit, the value stays there
        // for all further digits.
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    return value;
}

}  // namespace

std::map<std::string, std::string> parseSfxMetadata(std::string_view text) {
    std::map<std::string, std::string> values;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // Without a line feed, end is npos and substr takes the whole rest as the last line.
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Lets text with CR LF line ends parse like text with plain line feeds.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        // Assignment through the index lets a later line replace an earlier one; emplace would
        // keep the first.
        values[std::string(line.substr(0, equals))] = std::string(line.substr(equals + 1));
    }
    return values;
}

bool sfxFlagValue(std::string_view value) {
    return value == "1";
}

std::uint64_t parseSfxSize(std::string_view value) {
    bool any = false;
    // The flag is ignored because no digits already yields 0: " 42 KB" gives 42 and "-5" gives 0.
    return leadingDigits(skipSpace(value), std::numeric_limits<std::uint64_t>::max(), any);
}

std::optional<std::int32_t> parseSfxBgInterval(std::string_view value) {
    value = skipSpace(value);
    bool negative = false;
    if (!value.empty() && (value.front() == '+' || value.front() == '-')) {
        negative = value.front() == '-';
        value.remove_prefix(1);
    }
    bool any = false;
    // The cap of 1000 lies above the accepted 600, so an overlong number is rejected rather than
    // clamped into range, and the cast below always fits. "+15s" gives 15; "601" and "-5" give
    // nullopt.
    const std::uint64_t magnitude = leadingDigits(value, 1000, any);
    if (!any || negative || magnitude < 1 || magnitude > 600) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(magnitude);
}

std::vector<std::string> splitSfxResourceList(std::string_view value) {
    std::vector<std::string> pieces;
    while (true) {
        const std::size_t end = value.find(';');
        const std::string_view piece = value.substr(0, end);
        // Skips the gaps that doubled, leading or trailing separators leave: "a;;b;" yields "a"
        // and "b".
        if (!piece.empty()) {
            pieces.emplace_back(piece);
        }
        if (end == std::string_view::npos) {
            return pieces;
        }
        value.remove_prefix(end + 1);
    }
}

// Changes A to Z alone, independent of the locale, so that digests can be compared as plain
// strings.
std::string lowerSfxDigest(std::string_view value) {
    std::string lower(value);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

}  // namespace kiv
