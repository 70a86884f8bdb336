// Golden tests of the kiv program: standard output, standard error and exit status of whole runs.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "common/file_times.h"
#include "common/paths.h"
#include "console_output.h"
#include "kiv/writer.h"
#include "platform.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "tests/cli/cli_runner.h"

namespace kiv {
namespace {

namespace fs = std::filesystem;
using test::kiv;

struct UsageCase {
    std::vector<std::string> arguments;
};

// Usage is an answer and not an error message: it goes to standard output with status 1, while
// failures use standard error and status 2. "A" and "Version" are in the list because command
// names are matched by case, and "a only.kiv" because creating needs an archive and at least one
// source.
TEST(Program, UsageForNoOrUnknownCommandsAndTooFewTargets) {
    const std::vector<std::string> cases[] = {
        {},    {"foo"}, {"A", "x.kiv"},   {""},      {"a"},       {"a", "only.kiv"},
        {"x"}, {"l"},   {"sfx", "a.kiv"}, {"bench"}, {"Version"},
    };
    const std::string usage = test::golden("usage.txt");
    for (const auto& arguments : cases) {
        const auto result = kiv(arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, usage);
        EXPECT_EQ(result.err, "");
    }
}

// The pair "nothing -p" shows the order: the command is unknown, yet the missing option value is
// reported with status 2 instead of the usage text. The message starts with a line break and
// standard output stays empty.
TEST(Program, OptionErrorsComeBeforeTheCommand) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {{"version", "-q"}, "알 수 없는 옵션: -q"},
        {{"x", "a.zip", "-o"}, "옵션 값이 없습니다: -o"},
        {{"x", "a.zip", "--OUT", "dir"}, "알 수 없는 옵션: --OUT"},
        {{"x", "-"}, "알 수 없는 옵션: -"},
        {{"nothing", "-p"}, "옵션 값이 없습니다: -p"},
        {{"a", "x.kiv", "src", "-m", "MAX"}, "알 수 없는 모드: MAX (fast|max|store)"},
    };
    for (const auto& c : cases) {
        const auto result = kiv(c.arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "\n오류: " + c.message + "\n");
    }
}

// Words after "version" are ignored. The program's own version is written out in the pattern and
// has to change with it, while the library versions may be any that fit.
TEST(Program, Version) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"version"}, std::vector<std::string>{"version", "extra", "words"}}) {
        const auto result = kiv(arguments);
        EXPECT_EQ(result.status, 0);
        EXPECT_TRUE(
            std::regex_match(result.out, std::regex("kiv-core 1\\.0\\.8 \\(zstd [0-9.]+, liblzma [0-9.a-z]+, "
                                                    "libsodium [0-9.]+\\)\n")))
            << result.out;
    }
}

// A tree with fixed times, for listings that can be compared as text.
void makeFixedTree(const fs::path& root) {
    test::writeFile(root / "docs" / pathFromUtf8("보고서.txt"), test::textBytes(5000));
    test::writeFile(root / "docs" / "empty", test::Bytes{});
    fs::create_directories(root / pathFromUtf8("빈 폴더"));
    // Times are set once everything exists, because creating an entry changes the modification
    // time of the folder that holds it. They are in milliseconds; the listing tests pass the same
    // moments to row() in seconds, 1700000000000 here and 1700000000 there.
    setFileTimeMs(root / "docs" / pathFromUtf8("보고서.txt"), 1700000000000);
    setFileTimeMs(root / "docs" / "empty", 1600000000000);
    setFileTimeMs(root / "docs", 1500000000000);
    setFileTimeMs(root / pathFromUtf8("빈 폴더"), 1400000000000);
    setFileTimeMs(root, 1300000000000);
}

// Builds one expected line of a listing. The time goes through the program's own localTimeText, so
// the expectation holds in whatever time zone the tests run.
std::string row(const std::string& size, std::int64_t seconds, const std::string& name) {
    char line[512];
    std::snprintf(line, sizeof line, "%12s  %-19s  %s\n", size.c_str(), cli::localTimeText(seconds).c_str(),
                  name.c_str());
    return line;
}

TEST(Program, ListingOfAKivArchive) {
    test::TempDir dir;
    makeFixedTree(dir / "tree");
    WriteOptions options;
    options.blockSize = 65536;
    create(dir / "t.kiv", {dir / "tree" / "docs", dir / "tree" / pathFromUtf8("빈 폴더")}, options, {});
    const auto result = kiv({"l", "t.kiv"}, dir.path());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    char header[128];
    // The widths count bytes, not characters: "크기" is 6 bytes in UTF-8, so %12s puts 6 blanks
    // before it. The expected header is therefore formatted the same way instead of being typed
    // out with blanks.
    std::snprintf(header, sizeof header, "%12s  %-19s  %s\n", "크기", "수정 시각", "경로");
    const std::string expected = "키브렌 아카이브 v1 | 블록 1개 x 64.0 KB | 암호화 없음\n" +
                                 std::string(header) + row("<DIR>", 1500000000, "docs/") +
                                 row("4.9 KB", 1700000000, "docs/보고서.txt") +
                                 row("0 B", 1600000000, "docs/empty") + row("<DIR>", 1400000000, "빈 폴더/");
    // Directory enumeration order is the platform's: compare the rows as a set after the header.
    const auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        std::size_t start = 0;
        // Takes the text up to each line break; anything after the last break would be dropped, so
        // a listing has to end with one for its total line to be counted.
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            out.push_back(text.substr(start, end - start));
        }
        return out;
    };
    auto got = lines(result.out);
    auto want = lines(expected);
    ASSERT_EQ(got.size(), want.size() + 1) << result.out;
    // The stored size depends on the compressor, so it is copied from the output itself and just
    // the text before it is compared. The 7 is the length of "저장 " in bytes: two Korean letters of
    // 3 bytes each and a blank.
    EXPECT_EQ(got.back(), "합계: 원본 4.9 KB -> 저장 " + got.back().substr(got.back().find("저장 ") + 7));
    got.pop_back();
    EXPECT_EQ(got[0], want[0]);
    EXPECT_EQ(got[1], want[1]);
    // The summary and the column header keep their places and were compared above; sorting starts
    // at the third line, where the entries begin.
    std::sort(got.begin() + 2, got.end());
    std::sort(want.begin() + 2, want.end());
    EXPECT_EQ(got, want);
}

TEST(Program, ListingOfAZipArchive) {
    test::TempDir dir;
    makeFixedTree(dir / "tree");
    const auto created = kiv({"a", "t.zip", "tree"}, dir.path());
    // Zip archives are made by the 7-Zip engine, which may be absent. That one failure skips the
    // test; any other still fails at the assertion below.
    if (created.status != 0 && created.err.find("7-Zip engine") != std::string::npos) {
        GTEST_SKIP() << "no 7-Zip engine here";
    }
    ASSERT_EQ(created.status, 0) << created.err;
    const auto result = kiv({"l", "t.zip"}, dir.path());
    EXPECT_EQ(result.status, 0) << result.err;
    // The five entries are tree, docs, its two files and the empty folder. Unlike the .kiv listing
    // above, this archive contains the root folder, so the paths begin with "tree/".
    EXPECT_EQ(result.out.substr(0, result.out.find('\n') + 1), "zip 아카이브 | 항목 5개 | 암호화 없음\n");
    // zip keeps times in two-second steps of local time; these fixed times are even seconds.
    EXPECT_NE(result.out.find(row("4.9 KB", 1700000000, "tree/docs/" + std::string("보고서.txt"))),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find(row("<DIR>", 1400000000, "tree/빈 폴더/")), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("합계: 원본 4.9 KB\n"), std::string::npos) << result.out;
}

// 200000 bytes in blocks of 65536 make 4 blocks, the last one partly filled. Codec 0 stores them
// unpacked, so the data alone fills three volumes and runs into a fourth, which has room left for
// the rest of the archive. As the index is encrypted too, even listing needs the password.
TEST(Program, ListingOfASplitAndHiddenKivArchive) {
    test::TempDir dir;
    test::writeFile(dir / "big.bin", test::randomBytes(200000));
    WriteOptions options;
    options.codec = 0;
    options.blockSize = 65536;
    options.volumeSize = 65536;
    options.password = "pw";
    options.encryptIndex = true;
    create(dir / "s.kiv", {dir / "big.bin"}, options, {});
    const auto denied = kiv({"l", "s.kiv.001"}, dir.path());
    EXPECT_EQ(denied.status, 2);
    EXPECT_EQ(denied.err, "\n오류: password required for encrypted archive\n");
    const auto result = kiv({"l", "s.kiv.001", "-p", "pw"}, dir.path());
    EXPECT_EQ(result.status, 0);
    // The inner find gives the first line break and the outer one the second, so this compares the
    // first two lines: the summary and the volume line.
    EXPECT_EQ(result.out.substr(0, result.out.find('\n', result.out.find('\n') + 1) + 1),
              "키브렌 아카이브 v1 | 블록 4개 x 64.0 KB | 암호화됨 (파일명 숨김)\n분할 볼륨 4개 x 64.0 KB\n");
}

TEST(Program, CreateExtractSummaries) {
    test::TempDir dir;
    makeFixedTree(dir / "tree");
    const auto created = kiv({"a", "t.kiv", "tree"}, dir.path());
    EXPECT_EQ(created.status, 0) << created.err;
    EXPECT_TRUE(test::isProgressThenBlank(created.err)) << created.err;
    EXPECT_TRUE(
        std::regex_match(created.out, std::regex("완료: 파일 2개, 4\\.9 KB -> [0-9.]+ (B|KB) \\([0-9.]+%\\), "
                                                 "[0-9.]+초, [0-9]+ MB/s\n")))
        << created.out;

    // Extraction takes the first target and ignores further ones: "ignored.kiv" does not exist,
    // yet the run succeeds. It counts 5 entries, folders included, where creation reported 2
    // files.
    const auto extracted = kiv({"x", "t.kiv", "ignored.kiv", "-o", "out"}, dir.path());
    EXPECT_EQ(extracted.status, 0) << extracted.err;
    EXPECT_TRUE(test::isProgressThenBlank(extracted.err)) << extracted.err;
    EXPECT_TRUE(
        std::regex_match(extracted.out, std::regex("해제 완료 \\(kiv\\): 항목 5개, 4\\.9 KB, [0-9.]+초\n")))
        << extracted.out;
    EXPECT_EQ(test::readFile(dir / "out" / "tree" / "docs" / pathFromUtf8("보고서.txt")),
              test::textBytes(5000));

    // A tree without files has an original size of 0, and the summary must still print a ratio and
    // a speed, both as zero, instead of dividing by it.
    fs::create_directories(dir / "only-empty" / "sub");
    const auto nothing = kiv({"a", "e.kiv", "only-empty"}, dir.path());
    EXPECT_TRUE(std::regex_match(
        nothing.out, std::regex("완료: 파일 0개, 0 B -> [0-9]+ B \\(0\\.0%\\), [0-9.]+초, 0 MB/s\n")))
        << nothing.out;
}

// Each pair packs the same folder with two spellings and compares the archives byte for byte, so
// equal settings must give equal files. A level that is no number acts as 1, "7x" as 7 and a huge
// one as 22; with max, -5 gives the same archive as 6. Every round reuses both names, so "a" has
// to replace an archive that is already there.
TEST(Program, OptionSpellingsThatMeanTheSame) {
    test::TempDir dir;
    test::writeFile(dir / "in" / "f.txt", test::textBytes(300000));
    struct Pair {
        std::vector<std::string> a;
        std::vector<std::string> b;
    };
    const Pair pairs[] = {
        {{"-l", "abc"}, {"-l", "1"}},         {{"-l", "7x"}, {"-l", "7"}},
        {{"-l", "3000000000"}, {"-l", "22"}}, {{"-t", "4294967296"}, {"-t", "1"}},
        {{"-t", "-1"}, {"-t", "2"}},          {{"-m", "max", "-l", "-5"}, {"-m", "max", "-l", "6"}},
    };
    for (const auto& pair : pairs) {
        std::vector<std::string> first{"a", "1.kiv", "in"};
        first.insert(first.end(), pair.a.begin(), pair.a.end());
        std::vector<std::string> second{"a", "2.kiv", "in"};
        second.insert(second.end(), pair.b.begin(), pair.b.end());
        ASSERT_EQ(kiv(first, dir.path()).status, 0);
        ASSERT_EQ(kiv(second, dir.path()).status, 0);
        EXPECT_EQ(test::readFile(dir / "1.kiv"), test::readFile(dir / "2.kiv")) << pair.a[1];
    }
    // Random bytes in store mode keep their size: 2500000 is two volumes of 1048576 and 402848
    // bytes more, hence a third volume and no fourth.
    test::writeFile(dir / "big" / "noise.bin", test::randomBytes(2'500'000));
    const auto split = kiv({"a", "v.kiv", "big", "-v", "1", "-m", "store"}, dir.path());
    ASSERT_EQ(split.status, 0);
    EXPECT_EQ(fs::file_size(dir / "v.kiv.001"), 1048576u);
    EXPECT_EQ(fs::file_size(dir / "v.kiv.002"), 1048576u);
    EXPECT_TRUE(fs::exists(dir / "v.kiv.003"));
    EXPECT_FALSE(fs::exists(dir / "v.kiv.004"));
}

TEST(Program, SfxSummaries) {
    test::TempDir dir;
    test::writeFile(dir / "stub.exe", test::randomBytes(4096));
    test::writeFile(dir / "in" / "f.txt", test::textBytes(1000));
    ASSERT_EQ(kiv({"a", "app.kiv", "in"}, dir.path()).status, 0);

    const auto built = kiv({"sfx", "app.kiv", "setup.exe", "--stub", "stub.exe", "--name", "앱"}, dir.path());
    EXPECT_EQ(built.status, 0) << built.err;
    EXPECT_TRUE(test::isProgressThenBlank(built.err)) << built.err;
    EXPECT_EQ(built.out,
              "SFX 생성 완료: setup.exe (" + cli::formatSize(fs::file_size(dir / "setup.exe")) + ")\n");

    // With --url there is no archive to embed, so the first target is the output and the second is
    // ignored. Without a hash the build succeeds but prints a warning; --hash-of below computes
    // one from a local file, and the warning is gone.
    const auto web =
        kiv({"sfx", "web.exe", "ignored.exe", "--stub", "stub.exe", "--url", "https://127.0.0.1/app.kiv"},
            dir.path());
    EXPECT_EQ(web.status, 0) << web.err;
    EXPECT_EQ(web.out, "웹 인스톨러 SFX 생성 완료: web.exe (" +
                           cli::formatSize(fs::file_size(dir / "web.exe")) +
                           ")\n경고: --sha256 또는 --hash-of 없이 만들면 무결성 검증을 건너뜁니다\n");
    EXPECT_FALSE(fs::exists(dir / "ignored.exe"));

    const auto hashed = kiv({"sfx", "web2.exe", "--stub", "stub.exe", "--url", "https://127.0.0.1/app.kiv",
                             "--hash-of", "app.kiv"},
                            dir.path());
    EXPECT_EQ(hashed.status, 0) << hashed.err;
    EXPECT_EQ(hashed.out, "SHA-256 계산 중: app.kiv\n웹 인스톨러 SFX 생성 완료: web2.exe (" +
                              cli::formatSize(fs::file_size(dir / "web2.exe")) + ")\n");

    // The first four bytes are the signature of a zip file, and the length of 15 covers the whole
    // literal. The refusal must come before z.exe is created.
    test::writeFile(dir / "a.zip", std::string("PK\x03\x04 not really", 15));
    const auto zip = kiv({"sfx", "a.zip", "z.exe", "--stub", "stub.exe"}, dir.path());
    EXPECT_EQ(zip.status, 2);
    EXPECT_EQ(zip.err, "\n오류: SFX는 .kiv 아카이브만 지원합니다 (분할본 제외)\n");
    EXPECT_FALSE(fs::exists(dir / "z.exe"));
}

// Settings an installer could never use are refused before any output is written.
TEST(Program, SfxRefusesFoldersAndTargetsTheInstallerCannotUse) {
    test::TempDir dir;
    test::writeFile(dir / "stub.exe", test::randomBytes(4096));
    test::writeFile(dir / "in" / "bin" / "app.exe", test::textBytes(100));
    ASSERT_EQ(kiv({"a", "app.kiv", "in"}, dir.path()).status, 0);
    const struct {
        std::vector<std::string> options;
        std::string message;
    } cases[] = {
        {{"--dir", "Apps\\Rel"},
         "default install folder must be absolute or start with an environment variable: Apps\\Rel"},
        {{"--run", "..\\app.exe"},
         "run target must be a relative path inside the install folder: ..\\app.exe"},
        {{"--shortcut", "C:\\in\\bin\\app.exe"},
         "shortcut target must be a relative path inside the install folder: C:\\in\\bin\\app.exe"},
        {{"--run", "in\\app.exe"}, "run target is not a file of the archive: in\\app.exe"},
    };
    // None of the refused runs may leave setup.exe behind, which is why the accepted run, which
    // writes that name, comes after the loop. The last case is a well-formed path that fails
    // because the archive holds in/bin/app.exe and not in/app.exe.
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"sfx", "app.kiv", "setup.exe", "--stub", "stub.exe"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const auto refused = kiv(arguments, dir.path());
        EXPECT_EQ(refused.status, 2) << c.message;
        EXPECT_EQ(refused.err, "\n오류: " + c.message + "\n");
        EXPECT_FALSE(fs::exists(dir / "setup.exe"));
    }
    // An environment variable may start the folder, and a target inside the archive is found with
    // backslashes as well as with slashes.
    const auto accepted =
        kiv({"sfx", "app.kiv", "setup.exe", "--stub", "stub.exe", "--dir", "%LOCALAPPDATA%\\App", "--run",
             "in\\bin\\app.exe", "--shortcut", "in/bin/app.exe"},
            dir.path());
    EXPECT_EQ(accepted.status, 0) << accepted.err;
}

TEST(Program, SfxLooksForTheStubBesideTheProgram) {
    test::TempDir dir;
    test::writeFile(dir / "in" / "f.txt", std::string("x"));
    test::writeFile(dir / "kiv-sfx-stub.exe", std::string("a stub in the current folder must not be used"));
    ASSERT_EQ(kiv({"a", "app.kiv", "in"}, dir.path()).status, 0);
    const auto result = kiv({"sfx", "app.kiv", "setup.exe"}, dir.path());
    const fs::path beside = fs::path(KIV_PROGRAM).parent_path() / "kiv-sfx-stub.exe";
    // With a stub beside the program the command has no reason to fail, so the test can't check
    // the error and is skipped. Otherwise the message must name the path where the stub was looked
    // for.
    if (fs::exists(beside)) {
        GTEST_SKIP() << "a stub has been built beside the program";
    }
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find(toUtf8Generic(beside)), std::string::npos) << result.err;
}

// Collects what benchmarks have left in the temporary folder. BenchTable takes this set before and
// after its run and compares the two, so remains of earlier runs do not fail it.
std::set<fs::path> benchLeftovers() {
    std::set<fs::path> found;
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path())) {
        if (entry.path().filename().string().starts_with("kivrel-bench")) {
            found.insert(entry.path());
        }
    }
    return found;
}

TEST(Program, BenchTable) {
    test::TempDir dir;
    test::writeFile(dir / "data.txt", test::textBytes(200000));
    const auto before = benchLeftovers();
    const auto result = kiv({"bench", "data.txt", "-t", "2"}, dir.path());
    EXPECT_EQ(result.status, 0) << result.err;
    // Sizes, ratios and speeds vary between machines and library versions, so they are matched by
    // shape. The labels, the order of the three modes and the header line are fixed, and the whole
    // output must match with nothing before or after the table.
    const std::regex table(
        "모드                 크기   비율     속도\n"
        "fast  \\(zstd-3\\)   +[0-9.]+ (B|KB|MB) +[0-9.]+% +[0-9]+ MB/s\n"
        "zstd-9           +[0-9.]+ (B|KB|MB) +[0-9.]+% +[0-9]+ MB/s\n"
        "max   \\(lzma-6\\)   +[0-9.]+ (B|KB|MB) +[0-9.]+% +[0-9]+ MB/s\n");
    EXPECT_TRUE(std::regex_match(result.out, table)) << result.out;
    EXPECT_EQ(benchLeftovers(), before) << "the benchmark left its archive or folder behind";
}

}  // namespace
}  // namespace kiv
