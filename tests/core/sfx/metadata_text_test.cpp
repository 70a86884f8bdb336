// How the installer reads its metadata text and the values of the keys with rules of their own.
#include "sfx/metadata_text.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

using Values = std::map<std::string, std::string>;

// Checks the text rules on plain strings, with no installer file involved. parseSfxMetadata turns
// the text into a map of unprocessed values, and the other functions each interpret one kind of
// value: flag, interval, size, list or digest. Malformed input never counts as an error here; it
// is skipped, replaced by a fallback or passed through unchanged.
TEST(SfxMetadata, LinesAndKeys) {
    struct Case {
        std::string text;
        Values expected;
    };
    // Only one CR directly before the line end is dropped, so "two\r\r\n" keeps its first CR, and
    // a CR inside a line does not split it. Keys are case-sensitive, may be empty, and a repeated
    // key takes the later value.
    const Case cases[] = {
        {"", {}},
        {"name=a\nversion=1\n", {{"name", "a"}, {"version", "1"}}},
        {"setup=run.exe /x=1 /y=2\n", {{"setup", "run.exe /x=1 /y=2"}}},  // splits at the first '=' only
        {"name=crlf\r\n", {{"name", "crlf"}}},
        {"name=two\r\r\n", {{"name", "two\r"}}},
        {"name=lonely cr\rversion=1\n", {{"name", "lonely cr\rversion=1"}}},
        {"no equals here\nname=x\n", {{"name", "x"}}},
        {"\n\n=value without key\n", {{"", "value without key"}}},
        {"dir=\n", {{"dir", ""}}},
        {"name=first\nname=second\n", {{"name", "second"}}},
        {"Name=upper\nname=lower\n", {{"Name", "upper"}, {"name", "lower"}}},
        {"name=no final line feed", {{"name", "no final line feed"}}},
        {"name=last\r", {{"name", "last"}}},
        {"name=\xFF\xFE\n", {{"name", "\xFF\xFE"}}},  // bytes stay as they are
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseSfxMetadata(c.text), c.expected) << testing::PrintToString(c.text);
    }
}

TEST(SfxMetadata, ChooseDirIsTrueOnlyForExactlyOne) {
    EXPECT_TRUE(sfxFlagValue("1"));
    for (const char* value : {"0", "", "yes", "true", "1 ", " 1", "01", "11"}) {
        EXPECT_FALSE(sfxFlagValue(value)) << value;
    }
}

TEST(SfxMetadata, BackgroundIntervalKeepsOnlyOneTo600) {
    // Leading blanks, a plus sign and trailing text are tolerated, so "12s" gives 12. Values out
    // of range are dropped rather than clamped: 601 gives nothing, not 600.
    const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
        {"1", 1},
        {"600", 600},
        {"10", 10},
        {" 7", 7},
        {"+8", 8},
        {"12s", 12},
        {"0", std::nullopt},
        {"601", std::nullopt},
        {"-5", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"- 5", std::nullopt},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(parseSfxBgInterval(value), expected) << value;
    }
}

TEST(SfxMetadata, SizeIsAnUnsignedDecimalPrefix) {
    // Unlike the interval, an overflowing size saturates: 18446744073709551615 is the largest
    // 64-bit value, and anything above it gives the same result. A minus sign gives 0 instead of
    // wrapping around.
    const std::pair<const char*, std::uint64_t> cases[] = {
        {"1234", 1234},
        {"  42", 42},
        {"\t9x", 9},
        {"12 34", 12},
        {"", 0},
        {"abc", 0},
        {"-5", 0},
        {"18446744073709551615", UINT64_MAX},
        {"99999999999999999999", UINT64_MAX},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(parseSfxSize(value), expected) << value;
    }
}

// Doubled or trailing semicolons add no empty names, and spaces inside a name are kept.
TEST(SfxMetadata, BackgroundListSkipsEmptyPieces) {
    using List = std::vector<std::string>;
    EXPECT_EQ(splitSfxResourceList("a.png;b.jpg"), (List{"a.png", "b.jpg"}));
    EXPECT_EQ(splitSfxResourceList("a.png;;b.jpg;"), (List{"a.png", "b.jpg"}));
    EXPECT_EQ(splitSfxResourceList(";"), List{});
    EXPECT_EQ(splitSfxResourceList("배경 1.png"), List{"배경 1.png"});
}

TEST(SfxMetadata, DigestIsLowerCased) {
    EXPECT_EQ(lowerSfxDigest("ABCDEF0123abcdef"), "abcdef0123abcdef");
}

}  // namespace
}  // namespace kiv
