/*
 * Checks how UTF-8 text becomes a path and back, and which relative names are accepted for
 * writing. Names pass through pathFromUtf8 before isSafeRelativePath sees them, so each rule case
 * exercises the conversion too. Part of the rule is the same on each platform, while names that
 * Windows reserves or cannot hold are expected to fail only there. Malformed text never reaches
 * the rule, because the conversion itself throws.
 */
#include "common/paths.h"

#include <gtest/gtest.h>

#include <system_error>

namespace kiv {
namespace {

struct SafePathCase {
    const char* name;
    bool safe;
};

class SafeRelativePath : public testing::TestWithParam<SafePathCase> {};

TEST_P(SafeRelativePath, Rule) {
    EXPECT_EQ(isSafeRelativePath(pathFromUtf8(GetParam().name)), GetParam().safe) << GetParam().name;
}

// Backslash counts as a separator on each platform: "x\\y" passes, but "a\\..\\b" fails for its
// ".." component. Dots matter only as a whole component, so "a..b" passes. "c:a" fails although it
// has no separator, because it starts with a drive.
INSTANTIATE_TEST_SUITE_P(
    Cases, SafeRelativePath,
    testing::Values(SafePathCase{"a/b.txt", true}, SafePathCase{"dir/", true}, SafePathCase{"a b/.c", true},
                    SafePathCase{"x\\y", true}, SafePathCase{"a..b/.hidden", true},
                    SafePathCase{"파일/문서.txt", true}, SafePathCase{"", false}, SafePathCase{"/a", false},
                    SafePathCase{"\\a", false}, SafePathCase{"c:a", false}, SafePathCase{"C:/a", false},
                    SafePathCase{"C:\\a", false}, SafePathCase{"\\\\server\\share\\a", false},
                    SafePathCase{"//server/share/a", false}, SafePathCase{"a/../b", false},
                    SafePathCase{"a\\..\\b", false}, SafePathCase{"./a", false}, SafePathCase{"a/.", false},
                    SafePathCase{"..", false}, SafePathCase{".", false}, SafePathCase{"a/..\\b", false},
                    SafePathCase{"a//..", false}));

// Names that Windows cannot hold as ordinary files: refused there, written as they are elsewhere.
TEST(Paths, NamesWindowsCannotHoldAreUnsafeThereOnly) {
#ifdef _WIN32
    constexpr bool kOnWindows = true;
#else
    constexpr bool kOnWindows = false;
#endif
    // Device names count in either case, with extensions ("con.tar.gz") and with a space before
    // the dot ("Nul .txt"). Trailing dots and spaces count in each component, not just the last,
    // as "dir./f" shows.
    const char* refused[] = {"notes.txt:hidden",
                             "a/b:c/d",
                             "NUL",
                             "nul",
                             "dir/CON",
                             "CON.txt",
                             "con.tar.gz",
                             "PRN",
                             "aux.h",
                             "Nul .txt",
                             "COM1",
                             "com9.log",
                             "LPT1",
                             "lpt9",
                             "COM\u00b9",
                             "a<b",
                             "a>b",
                             "a\"b",
                             "a|b",
                             "a?b",
                             "a*b",
                             "tab\there",
                             "dot.",
                             "space ",
                             "dir./f",
                             "dir /f",
                             "...",
                             "a/.../b"};
    for (const char* name : refused) {
        EXPECT_EQ(isSafeRelativePath(pathFromUtf8(name)), !kOnWindows) << name;
    }
    // Close to the refused ones, but ordinary names everywhere.
    const char* accepted[] = {"CONSOLE",    "con-fig.txt", "NULL.txt", "AUXILIARY", "COM0",
                              "COM10",      "LPT",         "nul_",     ".nul",      "a.con",
                              "x/nulx.d/y", "dir/",        ".hidden",  "a b/c",     "파일.txt"};
    // COM0, COM10 and a bare LPT lie just outside the numbered device names, and in "a.con" the
    // device name stands only as the extension.
    for (const char* name : accepted) {
        EXPECT_TRUE(isSafeRelativePath(pathFromUtf8(name))) << name;
    }
}

TEST(Paths, ANulInsideANameIsUnsafe) {
    // The explicit length of 10 carries the text past the NUL. Built from the literal alone, the
    // string would end there and be just "a", an ordinary name.
    EXPECT_FALSE(isSafeRelativePath(pathFromUtf8(std::string("a\0/../../x", 10))));
    EXPECT_FALSE(isSafeRelativePath(pathFromUtf8(std::string("safe\0", 5))));
}

TEST(Paths, ToUtf8GenericTurnsBackslashesOnly) {
    EXPECT_EQ(toUtf8Generic(pathFromUtf8("C:\\dir\\파일.txt")), "C:/dir/파일.txt");
    // The trailing separator is turned, not dropped, so a folder's name still shows that it is
    // one.
    EXPECT_EQ(toUtf8Generic(pathFromUtf8("dir/sub\\")), "dir/sub/");
    EXPECT_EQ(toUtf8Generic(pathFromUtf8("")), "");
}

TEST(Paths, RoundTripOfNonAsciiNames) {
    const std::string names[] = {"한국어/파일.txt", "日本語.kiv", "emoji-😀.bin", "a b/c"};
    for (const auto& name : names) {
        EXPECT_EQ(toUtf8Generic(pathFromUtf8(name)), name);
    }
}

TEST(Paths, MalformedUtf8RaisesSystemError) {
    // In order: a stray continuation byte, a cut-off sequence, an overlong '/', a surrogate and a
    // value above U+10FFFF.
    const std::string bad[] = {"a\x80z", "\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"};
    for (const auto& text : bad) {
        EXPECT_THROW(pathFromUtf8(text), std::system_error);
    }
}

}  // namespace
}  // namespace kiv
