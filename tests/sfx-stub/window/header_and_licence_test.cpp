// The window's arithmetic and texts apart from any window: where a picture lands in the header, what
// the title reads and how the licence text reaches the multi-line box.
#include <gtest/gtest.h>

#include "window/header_geometry.h"
#include "window/license_text.h"

namespace kiv::test {
namespace {

using kiv::stub::coverRect;
using kiv::stub::headerTitle;
using kiv::stub::licenseDisplayText;

TEST(HeaderTitle, NameThenTwoSpacesAndTheVersion) {
    EXPECT_EQ(headerTitle(L"데모", L"1.2"), L"데모  1.2");
    EXPECT_EQ(headerTitle(L"데모", L""), L"데모");
    EXPECT_EQ(headerTitle(L"", L"3"), L"  3");
}

TEST(CoverRect, CoversTheHeaderAndCentresTheOverflow) {
    const struct {
        unsigned iw, ih;
        double x, y, width, height;
    } cases[] = {
        {1360, 250, -340, 0, 1360, 250},  // twice as wide: cut equally left and right
        {680, 500, 0, -125, 680, 500},    // twice as tall: cut equally above and below
        {68, 25, 0, 0, 680, 250},         // same shape, enlarged
        {340, 250, 0, -125, 680, 500},    // narrower: the width decides
        {0, 100, 340, 75, 0, 100},        // no width: scale 1, centred
        {100, 0, 290, 125, 100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.iw << "x" << c.ih);
        const auto at = coverRect(c.iw, c.ih, 680, 250);
        EXPECT_DOUBLE_EQ(at.x, c.x);
        EXPECT_DOUBLE_EQ(at.y, c.y);
        EXPECT_DOUBLE_EQ(at.width, c.width);
        EXPECT_DOUBLE_EQ(at.height, c.height);
    }
}

std::vector<std::uint8_t> bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST(LicenceText, ByteOrderMarkDroppedAndLinesEndedForTheBox) {
    const struct {
        std::string in;
        std::wstring out;
    } cases[] = {
        {"", L""},
        {"\xEF\xBB\xBF", L""},
        {"ab", L"ab"},
        {"\xEF\xBB\xBF\xEF\xBB\xBFx", L"\uFEFFx"},  // only one mark is dropped
        {"a\nb", L"a\r\nb"},
        {"a\r\nb", L"a\r\nb"},
        {"\n\n", L"\r\n\r\n"},
        {"a\rb", L"a\rb"},
        {"a\r\r\nb\n", L"a\r\r\nb\r\n"},
        {"\xEC\x82\xAC\xEC\x9A\xA9\xEA\xB6\x8C\n", L"사용권\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(licenseDisplayText(bytes(c.in)), c.out);
    }
}

}  // namespace
}  // namespace kiv::test
