/*
 * Checks how command-line words become a Cli and how number texts are converted. Word lists go
 * through parse, which builds the argc and argv a program would receive and hands back the filled
 * fields. Lines that should be refused go through failure, which turns the thrown KivError into
 * its message for comparison. The number table calls the converters directly, then repeats a few
 * values through parse to show that the options follow the same rules.
 */
#include "cli_args.h"

#include <gtest/gtest.h>

#include "common/errors.h"
#include "numbers.h"

namespace kiv::cli {
namespace {

// Takes the words by value because argv points into these very strings: they must be writable and
// must outlive the parseArgs call. A bad option leaves by exception, so the expectation below is
// checked only when parseArgs returns.
Cli parse(std::vector<std::wstring> words) {
    // The program name goes in before any pointer is taken, since an insertion at the front shifts
    // the strings and may reallocate them. No closing null is added to argv, so argc alone marks
    // its end.
    words.insert(words.begin(), L"kiv");
    std::vector<wchar_t*> argv;
    for (auto& w : words) {
        argv.push_back(w.data());
    }
    Cli cli;
    EXPECT_TRUE(parseArgs(static_cast<int>(argv.size()), argv.data(), cli));
    return cli;
}

// A line that is accepted gives "no failure", so the comparison in the test fails with a readable
// text. Exceptions of other types are not caught and fail the test by themselves.
std::string failure(std::vector<std::wstring> words) {
    try {
        parse(std::move(words));
    } catch (const KivError& e) {
        return e.what();
    }
    return "no failure";
}

// With the program name alone, parseArgs reports false and does not throw.
TEST(Args, NoCommand) {
    wchar_t program[] = L"kiv";
    wchar_t* argv[] = {program, nullptr};
    Cli cli;
    EXPECT_FALSE(parseArgs(1, argv, cli));
}

// The empty word counts as a target and keeps its place between the others. The level stays at -1
// when "-l" is absent, which sets it apart from a given level of 0.
TEST(Args, DefaultsAndTargetsInOrder) {
    const Cli cli = parse({L"a", L"out.kiv", L"", L"src"});
    EXPECT_EQ(cli.command, "a");
    EXPECT_EQ(cli.targets, (std::vector<std::wstring>{L"out.kiv", L"", L"src"}));
    EXPECT_EQ(cli.mode, "fast");
    EXPECT_EQ(cli.level, -1);
    EXPECT_EQ(cli.outDir, std::filesystem::path("."));
    EXPECT_FALSE(cli.hide);
}

// The flags "--hide" and "--no-choose-dir" take no value, so the word after each must still be
// read as an option. Finding "in.kiv" as the sole target proves that no option's value slipped
// into the targets. Values arrive unprocessed: the variable in "--dir" is not expanded, "c.exe /q"
// stays one text, and the list for "--bg" is not split yet.
TEST(Args, EveryOptionFillsItsField) {
    const Cli cli = parse({L"sfx",
                           L"-p",
                           L"비밀",
                           L"--hide",
                           L"-m",
                           L"max",
                           L"-l",
                           L"7",
                           L"-v",
                           L"64",
                           L"-t",
                           L"3",
                           L"-o",
                           L"out",
                           L"--name",
                           L"이름",
                           L"--ver",
                           L"1.2",
                           L"--dir",
                           L"%LOCALAPPDATA%\\X",
                           L"--run",
                           L"a.exe",
                           L"--shortcut",
                           L"b.exe",
                           L"--setup",
                           L"c.exe /q",
                           L"--setup-label",
                           L"설정",
                           L"--stub",
                           L"stub.exe",
                           L"--no-choose-dir",
                           L"--url",
                           L"https://127.0.0.1/a.kiv",
                           L"--sha256",
                           L"ab",
                           L"--hash-of",
                           L"h.kiv",
                           L"--bg",
                           L"a.png;b.png",
                           L"--bg-interval",
                           L"9",
                           L"--bgvideo",
                           L"v.mp4",
                           L"--license",
                           L"l.txt",
                           L"in.kiv"});
    EXPECT_EQ(cli.password, "비밀");
    EXPECT_TRUE(cli.hide);
    EXPECT_EQ(cli.mode, "max");
    EXPECT_EQ(cli.level, 7);
    EXPECT_EQ(cli.volumeMB, 64u);
    EXPECT_EQ(cli.threads, 3u);
    EXPECT_EQ(cli.outDir, std::filesystem::path("out"));
    EXPECT_EQ(cli.name, "이름");
    EXPECT_EQ(cli.version, "1.2");
    EXPECT_EQ(cli.dir, "%LOCALAPPDATA%\\X");
    EXPECT_EQ(cli.run, "a.exe");
    EXPECT_EQ(cli.shortcut, "b.exe");
    EXPECT_EQ(cli.setup, "c.exe /q");
    EXPECT_EQ(cli.setupLabel, "설정");
    EXPECT_EQ(cli.stub, std::filesystem::path("stub.exe"));
    EXPECT_TRUE(cli.noChooseDir);
    EXPECT_EQ(cli.url, "https://127.0.0.1/a.kiv");
    EXPECT_EQ(cli.sha256, "ab");
    EXPECT_EQ(cli.hashOf, std::filesystem::path("h.kiv"));
    EXPECT_EQ(cli.bg, L"a.png;b.png");
    EXPECT_EQ(cli.bgInterval, 9);
    EXPECT_EQ(cli.bgVideo, std::filesystem::path("v.mp4"));
    EXPECT_EQ(cli.license, std::filesystem::path("l.txt"));
    EXPECT_EQ(cli.targets, std::vector<std::wstring>{L"in.kiv"});
}

// Options may follow a target and are still read as options. A second "--bg" replaces the first
// and does not append to it, so a list has to come in one value.
TEST(Args, RepeatedOptionsKeepTheLastValue) {
    const Cli cli =
        parse({L"x", L"-o", L"one", L"a.zip", L"-o", L"two", L"--bg", L"a.png", L"--bg", L"b.png"});
    EXPECT_EQ(cli.outDir, std::filesystem::path("two"));
    EXPECT_EQ(cli.bg, L"b.png");
    EXPECT_EQ(cli.targets, std::vector<std::wstring>{L"a.zip"});
}

// A value-taking option at the end of the line is an error, and a lone "-" is an unknown option,
// not a target. The "nothing" line fails on its "--bg", so options are checked without first
// refusing an unknown command.
TEST(Args, Failures) {
    EXPECT_EQ(failure({L"x", L"a.zip", L"-o"}), "옵션 값이 없습니다: -o");
    EXPECT_EQ(failure({L"x", L"a.zip", L"--OUT", L"dir"}), "알 수 없는 옵션: --OUT");
    EXPECT_EQ(failure({L"x", L"-"}), "알 수 없는 옵션: -");
    EXPECT_EQ(failure({L"version", L"-q"}), "알 수 없는 옵션: -q");
    EXPECT_EQ(failure({L"nothing", L"--bg"}), "옵션 값이 없습니다: --bg");
}

// One text with its expected result from each converter. The signed result is 32 bits wide
// although the field that holds it has 64.
struct NumberCase {
    const wchar_t* text;
    std::int64_t asLong;
    std::uint32_t asULong;
    std::uint64_t asULongLong;
};

// On Windows a long has 32 bits, while many other platforms give it 64, where the plain library
// functions would return other results for large values.
TEST(Numbers, WindowsSemanticsOnEveryPlatform) {
    // Too large a magnitude clamps, while a minus sign on one that fits wraps around. So
    // "4294967296" gives 4294967295 as 32 unsigned bits, but "-3000000000" gives 4294967296 -
    // 3000000000 = 1294967296. Leading blanks and a plus sign are accepted, reading stops at the
    // first character that is no digit, and a text without digits gives 0.
    const NumberCase cases[] = {
        {L"abc", 0, 0, 0},
        {L"7x", 7, 7, 7},
        {L"  42", 42, 42, 42},
        {L"+5", 5, 5, 5},
        {L"-1", -1, 4294967295u, 18446744073709551615ull},
        {L"3000000000", 2147483647, 3000000000u, 3000000000ull},
        {L"4294967296", 2147483647, 4294967295u, 4294967296ull},
        {L"-3000000000", -2147483647 - 1, 1294967296u, 18446744070709551616ull},
        {L"-2147483648", -2147483647 - 1, 2147483648u, 18446744071562067968ull},
        {L"99999999999999999999999", 2147483647, 4294967295u, 18446744073709551615ull},
        {L"", 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wcstol32(c.text), c.asLong) << toUtf8(c.text);
        EXPECT_EQ(wcstoul32(c.text), c.asULong) << toUtf8(c.text);
        EXPECT_EQ(wcstoull64(c.text), c.asULongLong) << toUtf8(c.text);
    }
    // Both thread counts end at 4294967295 by different routes: -1 wraps and 4294967296 clamps.
    // The "-1" is taken as the value of "-t" although it starts with a dash. A level of "abc"
    // becomes 0, not the default -1.
    EXPECT_EQ(parse({L"a", L"-t", L"-1"}).threads, 4294967295u);
    EXPECT_EQ(parse({L"a", L"-t", L"4294967296"}).threads, 4294967295u);
    EXPECT_EQ(parse({L"a", L"-l", L"3000000000"}).level, 2147483647);
    EXPECT_EQ(parse({L"a", L"-l", L"abc"}).level, 0);
    EXPECT_EQ(parse({L"a", L"-v", L"64"}).volumeMB, 64u);
}

TEST(ToUtf8, StopsAtZeroAndReplacesLoneSurrogates) {
    EXPECT_EQ(toUtf8(L"한글"), "한글");
    // The explicit length of 5 puts the zero inside the string; without it the constructor itself
    // would stop at "ab" and the test would prove nothing.
    EXPECT_EQ(toUtf8(std::wstring(L"ab\0cd", 5)), "ab");
    // Surrogates matter where wchar_t has 16 bits. There a lone half becomes the three bytes of
    // U+FFFD, and a proper pair joins into one four-byte character.
    if constexpr (sizeof(wchar_t) == 2) {
        EXPECT_EQ(toUtf8(std::wstring(1, wchar_t(0xD800))), "\xEF\xBF\xBD");
        EXPECT_EQ(toUtf8(L"\U0001F600"), "\xF0\x9F\x98\x80");
    }
}

}  // namespace
}  // namespace kiv::cli
