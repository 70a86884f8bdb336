/*
 * Checks the text helpers behind the console output against fixed strings: sizes, escaped names,
 * ratios, speed and progress, along with the options built from a parsed command line and the
 * splitting of a background list. Most cases call a function and compare what it returns. Progress
 * is the exception, since it prints: that test points the error stream's descriptor at a temporary
 * file for a moment and reads the bytes back.
 */
#include "console_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#ifdef _WIN32
#include <io.h>
#define dup _dup
#define dup2 _dup2
#define close _close
#define fileno _fileno
#else
#include <unistd.h>
#endif

#include "backgrounds.h"
#include "commands.h"
#include "common/errors.h"
#include "console_escape.h"

namespace kiv::cli {
namespace {

// The unit is chosen from the byte count before rounding, so one byte below a limit keeps the
// smaller unit: 1048575 / 1024 is 1023.999, shown as "1024.0 KB" and not as "1.00 MB".
TEST(FormatSize, Boundaries) {
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0 B"},
        {1023, "1023 B"},
        {1024, "1.0 KB"},
        {1048575, "1024.0 KB"},
        {1048576, "1.00 MB"},
        {1073741823, "1024.00 MB"},
        {1073741824, "1.00 GB"},
        {5368709120ull, "5.00 GB"},
        {18446744073709551615ull, "17179869184.00 GB"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(formatSize(bytes), text);
    }
}

// The literal with a NUL needs its length of 4, or the string would end at "n". The one with \x9b
// is split because the "2" after it would be read as another hex digit.
TEST(EscapeControls, ControlCharactersOnlyAreEscaped) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain/name.txt", "plain/name.txt"},
        {"\x1b[2J", "\\x1b[2J"},
        {"a\rb\nc\td\a", "a\\x0db\\x0ac\\x09d\\x07"},
        {std::string("n\0ul", 4), "n\\x00ul"},
        {"del\x7f", "del\\x7f"},
        {"csi\xc2\x9b"
         "2J",
         "csi\\u009b2J"},
        {"nel\xc2\x85", "nel\\u0085"},
        {"\xc2\xa0nbsp \xc2", "\xc2\xa0nbsp \xc2"},  // U+00A0 and a cut sequence stay
        {"한글 파일.txt", "한글 파일.txt"},
        {"back\\slash", "back\\slash"},
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(escapeControls(text), shown) << shown;
    }
}

TEST(MakeCreateOptions, Modes) {
    Cli cli;
    cli.mode = "max";
    cli.volumeMB = 1;
    cli.level = 4;
    cli.password = "p";
    cli.hide = true;
    cli.threads = 2;
    auto options = makeCreateOptions(cli);
    EXPECT_EQ(options.codec, 2);
    EXPECT_EQ(options.blockSize, 16777216u);
    EXPECT_EQ(options.volumeSize, 1048576u);
    EXPECT_EQ(options.level, 4);
    EXPECT_EQ(options.password, "p");
    EXPECT_TRUE(options.hideNames);
    EXPECT_EQ(options.threads, 2u);
    cli.mode = "store";
    EXPECT_EQ(makeCreateOptions(cli).codec, 0);
    EXPECT_EQ(makeCreateOptions(cli).blockSize, 4194304u);
    cli.mode = "fast";
    EXPECT_EQ(makeCreateOptions(cli).codec, 1);
    cli.mode = "MAX";
    try {
        makeCreateOptions(cli);
        FAIL();
    } catch (const KivError& e) {
        EXPECT_STREQ(e.what(), "알 수 없는 모드: MAX (fast|max|store)");
    }
    cli.mode = "fast";
    // (2^44 + 3) << 20 is 2^64 + 3 * 2^20; the top bit falls out and 3 MiB remain.
    cli.volumeMB = (1ull << 44) + 3;  // the shift wraps, as a u64 does
    EXPECT_EQ(makeCreateOptions(cli).volumeSize, 3ull << 20);
}

TEST(Backgrounds, EmptyPiecesAreDropped) {
    EXPECT_EQ(splitBackgrounds(L"a.png;;b.png;"), (std::vector<std::filesystem::path>{"a.png", "b.png"}));
    EXPECT_EQ(splitBackgrounds(L""), std::vector<std::filesystem::path>{});
    EXPECT_EQ(splitBackgrounds(L";"), std::vector<std::filesystem::path>{});
    EXPECT_EQ(splitBackgrounds(L"one.jpg"), std::vector<std::filesystem::path>{"one.jpg"});
}

TEST(MakeProgress, PrintsEachPercentageOnceAndNothingForNoTotal) {
    // The callable writes to the error stream; capture it through a temporary file.
    std::FILE* capture = std::tmpfile();
    ASSERT_NE(capture, nullptr);
    std::fflush(stderr);
    const int saved = dup(fileno(stderr));
    dup2(fileno(capture), fileno(stderr));
    const ProgressFn progress = makeProgress();
    // A total of 0 prints nothing and the repeated 50 of 100 prints once, so the four calls leave
    // two percentages.
    progress(5, 0);
    progress(50, 100);
    progress(50, 100);
    progress(100, 100);
    std::fflush(stderr);
    dup2(saved, fileno(stderr));
    close(saved);
    std::rewind(capture);
    char text[64] = {};
    const std::size_t n = std::fread(text, 1, sizeof text - 1, capture);
    std::fclose(capture);
    EXPECT_EQ(std::string(text, n), "\r 50% \r100% ");
}

TEST(Ratios, ZeroInputsAndZeroTime) {
    EXPECT_EQ(ratioPercent(100, 0), 0.0);
    EXPECT_EQ(ratioPercent(50, 200), 25.0);
    EXPECT_EQ(speedMBs(1048576, 0.0), 0.0);
    EXPECT_EQ(speedMBs(1048576 * 4, 2.0), 2.0);
}

}  // namespace
}  // namespace kiv::cli
