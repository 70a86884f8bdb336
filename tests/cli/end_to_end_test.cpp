// kiv a, then kiv x, gives the same tree back in every mode and kind of archive.
#include <gtest/gtest.h>

#include <map>

#include "common/paths.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "support/tree.h"
#include "tests/cli/cli_runner.h"

namespace kiv {
namespace {

namespace fs = std::filesystem;

// One row of the table below. The archive differs from the target when volumes are asked for: "a"
// is told "out.kiv", but "x" has to open the first part, "out.kiv.001". The name becomes part of
// the test's name, so it must be unique and made of letters and digits.
struct Mode {
    const char* name;
    std::vector<std::string> options;
    std::string archive;             // what "x" opens
    std::string target = "out.kiv";  // what "a" writes
};

class EndToEnd : public testing::TestWithParam<Mode> {};

TEST_P(EndToEnd, SameTreeBack) {
    test::TempDir dir;
    const fs::path tree = dir / pathFromUtf8("자료");
    test::writeFile(tree / pathFromUtf8("문서") / pathFromUtf8("보고서.txt"), test::textBytes(2'500'000));
    // The empty file here and the nested empty folders below carry no data, so they come back only
    // if the archive records the entries themselves.
    test::writeFile(tree / pathFromUtf8("문서") / pathFromUtf8("빈 파일"), test::Bytes{});
    // Random bytes hardly compress, so even the compressed mode with 1 MB volumes needs more than
    // one part.
    test::writeFile(tree / pathFromUtf8("잡음.bin"), test::randomBytes(1'300'000));
    fs::create_directories(tree / pathFromUtf8("빈 폴더") / pathFromUtf8("안쪽"));

    // The tree is named relative to the working folder, so its entries start at that name and come
    // out again below the output folder.
    std::vector<std::string> create{"a", GetParam().target, "자료"};
    create.insert(create.end(), GetParam().options.begin(), GetParam().options.end());
    const auto created = test::kiv(create, dir.path());
    ASSERT_EQ(created.status, 0) << created.err;

    std::vector<std::string> extract{"x", GetParam().archive, "-o", "풀림"};
    // Only the password matters for unpacking; the other options are left out. Writing the bound
    // as i + 1 < size keeps a value after "-p" in range and also holds for an empty list, where
    // size - 1 would wrap around.
    for (std::size_t i = 0; i + 1 < GetParam().options.size(); ++i) {
        if (GetParam().options[i] == "-p") {
            extract.insert(extract.end(), {"-p", GetParam().options[i + 1]});
        }
    }
    const auto extracted = test::kiv(extract, dir.path());
    ASSERT_EQ(extracted.status, 0) << extracted.err;
    EXPECT_EQ(test::snapshot(dir / pathFromUtf8("풀림") / pathFromUtf8("자료")), test::snapshot(tree));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, EndToEnd,
    testing::Values(Mode{"fast", {}, "out.kiv"}, Mode{"max", {"-m", "max"}, "out.kiv"},
                    Mode{"store", {"-m", "store"}, "out.kiv"},
                    Mode{"password", {"-p", "비밀 번호"}, "out.kiv"},
                    Mode{"hidden", {"-p", "pw", "--hide"}, "out.kiv"},
                    Mode{"volumes", {"-v", "1", "-m", "store"}, "out.kiv.001"},
                    Mode{"everything", {"-v", "1", "-p", "pw", "--hide", "-t", "3"}, "out.kiv.001"},
                    // Through the 7-Zip engine, on Windows too.
                    Mode{"zip", {}, "out.zip", "out.zip"},
                    Mode{"zipPassword", {"-p", "two words"}, "out.zip", "out.zip"},
                    Mode{"sevenZip", {"-m", "max"}, "out.7z", "out.7z"},
                    Mode{"sevenZipHidden", {"-p", "pw", "--hide"}, "out.7z", "out.7z"}),
    [](const testing::TestParamInfo<Mode>& param) { return param.param.name; });

}  // namespace
}  // namespace kiv
