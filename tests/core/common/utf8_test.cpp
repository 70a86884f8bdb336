// Decoding one code point: well-formed sequences of each length, and the malformed ones that the
// strict conversions refuse and the installer's replace, each skipping one byte only.
#include "common/utf8.h"

#include <gtest/gtest.h>

#include <system_error>

namespace kiv {
namespace {

TEST(DecodeUtf8, OneCodePointOrNothing) {
    const struct {
        std::string_view bytes;
        std::optional<char32_t> expected;
        std::size_t next;
    } cases[] = {
        {"a", U'a', 1},
        {"\xC3\xA9x", U'\u00E9', 2},
        {"\xED\x82\xA4", U'\uD0A4', 3},
        {"\xF0\x9F\x98\x80", U'\U0001F600', 4},
        {"\x80", std::nullopt, 1},              // a continuation byte alone
        {"\xC0\xAF", std::nullopt, 1},          // overlong '/'
        {"\xE0\x80\xAF", std::nullopt, 1},      // overlong '/'
        {"\xED\xA0\x80", std::nullopt, 1},      // a surrogate
        {"\xF4\x90\x80\x80", std::nullopt, 1},  // above U+10FFFF
        {"\xE2\x82", std::nullopt, 1},          // cut off
        {"\xE2\x28\xA1", std::nullopt, 1},      // broken by an ASCII byte
        {"\xFF", std::nullopt, 1},
    };
    for (const auto& c : cases) {
        std::size_t pos = 0;
        EXPECT_EQ(decodeUtf8(c.bytes, pos), c.expected) << testing::PrintToString(c.bytes);
        EXPECT_EQ(pos, c.next) << testing::PrintToString(c.bytes);
    }
}

TEST(DecodeUtf8, TheStrictConversionsRefuseWhatItRefuses) {
    EXPECT_EQ(utf8ToWide("\xED\x82\xA4"), L"\uD0A4");
    for (const std::string_view bad : {"\xC0\xAF", "a\xE2\x82", "\xF4\x90\x80\x80"}) {
        EXPECT_THROW(utf8ToWide(bad), std::system_error) << testing::PrintToString(bad);
        EXPECT_THROW(checkUtf8(bad), std::system_error) << testing::PrintToString(bad);
    }
}

}  // namespace
}  // namespace kiv
