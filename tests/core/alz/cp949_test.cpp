#include "alz/cp949.h"

#include <gtest/gtest.h>

#include <system_error>

#include "common/utf8.h"

namespace kiv {
namespace {

struct Pair {
    const char* utf8;
    const char* cp949;
};

// Code page 949 bytes as `iconv -t CP949` gives them; 똠 lies in the unified Hangul extension
// beyond the older EUC-KR set.
const Pair kPairs[] = {
    {"readme.txt", "readme.txt"},
    {"한글", "\xC7\xD1\xB1\xDB"},
    {"폴더/파일.txt", "\xC6\xFA\xB4\xF5/\xC6\xC4\xC0\xCF.txt"},
    {"똠방각하", "\x8C\x63\xB9\xE6\xB0\xA2\xC7\xCF"},
};

TEST(Cp949, ConvertsBothWays) {
    for (const Pair& pair : kPairs) {
        EXPECT_EQ(cp949ToUtf8(pair.cp949), pair.utf8);
        EXPECT_EQ(utf8ToCp949(pair.utf8), pair.cp949);
    }
    EXPECT_EQ(cp949ToUtf8(""), "");
    EXPECT_EQ(utf8ToCp949(""), "");
}

TEST(Cp949, InvalidBytesStillGiveUtf8) {
    const std::string inputs[] = {
        "\xFF",                      // never a lead byte
        "a\xC7",                     // lead byte cut off by the end
        "\xC7\x20z",                 // lead byte with a trail byte out of range
        "\x80\x80\xC7\xD1\xFE\xFF",  // garbage around a valid character
    };
    for (const std::string& input : inputs) {
        const std::string out = cp949ToUtf8(input);
        EXPECT_NO_THROW(checkUtf8(out)) << out;
        EXPECT_FALSE(out.empty());
    }
    const std::string mixed = cp949ToUtf8("ok\xFF\xC7\xD1");
    EXPECT_TRUE(mixed.starts_with("ok"));
    EXPECT_TRUE(mixed.ends_with("한"));
}

TEST(Cp949, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(utf8ToCp949("a\u0E01b"), "a?b");  // Thai
    EXPECT_EQ(utf8ToCp949("\xC7\xD1"), "??");   // not UTF-8 at all: two broken sequences
}

}  // namespace
}  // namespace kiv
