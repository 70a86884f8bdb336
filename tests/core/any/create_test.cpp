// Creating .kiv, zip and 7z archives through the one entry point.
#include "any/create.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "any/engine_create.h"
#include "any/reader.h"
#include "common/errors.h"
#include "engine_presence.h"
#include "kiv/reader.h"
#include "kiv/writer.h"
#include "sample_tree.h"
#include "support/expect_error.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "support/tree.h"
#include "tests/core/kiv/test_links.h"
#include "tools.h"

namespace kiv::any {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

std::set<std::string> listedNames(const fs::path& archive, const std::string& password = "") {
    std::set<std::string> names;
    const Reader reader(archive, password, 0);
    for (const Entry& entry : reader.entries()) {
        names.insert(entry.name);
    }
    return names;
}

using test::expectKivError;

TEST(EngineLevel, PairsOfLevelsMapOntoTheEngineSteps) {
    using engine::CompressionLevel;
    // Each step is hit at both its edges: 1 and 2 give Fastest, 3 and 4 Fast, 5 and 6 Normal, 7
    // and 8 Max, 9 and the levels tried above it Ultra. Zero means None, while -1 and -5 fall back
    // to Normal.
    const std::pair<std::int32_t, CompressionLevel> cases[] = {
        {-5, CompressionLevel::Normal}, {-1, CompressionLevel::Normal}, {0, CompressionLevel::None},
        {1, CompressionLevel::Fastest}, {2, CompressionLevel::Fastest}, {3, CompressionLevel::Fast},
        {4, CompressionLevel::Fast},    {5, CompressionLevel::Normal},  {6, CompressionLevel::Normal},
        {7, CompressionLevel::Max},     {8, CompressionLevel::Max},     {9, CompressionLevel::Ultra},
        {12, CompressionLevel::Ultra},  {22, CompressionLevel::Ultra},
    };
    for (const auto& [level, expected] : cases) {
        EXPECT_EQ(engineLevel(level), expected) << level;
    }
}

TEST(CreateKiv, TheDefaultLevelFollowsTheCodec) {
    test::TempDir dir;
    test::writeSampleTree(dir / "src");
    struct Case {
        std::uint8_t codec;
        std::int32_t writerLevel;  // what level -1 must amount to
        std::int32_t otherLevel;   // a level whose archive differs
    };
    // Level 3 is the expected default of codec 1 but the differing level of codec 2, whose default
    // is 6. One default shared by both codecs would therefore fail for at least one of them.
    for (const Case c : {Case{2, 6, 3}, Case{1, 3, 19}}) {
        SCOPED_TRACE(static_cast<int>(c.codec));
        CreateOptions options;
        options.codec = c.codec;
        options.blockSize = 65536;
        const CreateResult result = create(dir / "any.kiv", {dir / "src"}, options, {});
        EXPECT_EQ(result.files, 4u);
        EXPECT_EQ(result.archiveBytes, fs::file_size(dir / "any.kiv"));
        WriteOptions write;
        write.codec = c.codec;
        write.blockSize = 65536;
        write.level = c.writerLevel;
        kiv::create(dir / "same.kiv", {dir / "src"}, write, {});
        write.level = c.otherLevel;
        kiv::create(dir / "other.kiv", {dir / "src"}, write, {});
        // Needs two writes of the same tree to give identical bytes. Equality proves something
        // only if the level shows in the output at all, so the archive of another level must
        // differ.
        EXPECT_EQ(test::readFile(dir / "any.kiv"), test::readFile(dir / "same.kiv"));
        EXPECT_NE(test::readFile(dir / "any.kiv"), test::readFile(dir / "other.kiv"));
    }
}

TEST(CreateChecks, NamesThatZipCannotHideOrThatNeedAPasswordFailBeforeTheEngine) {
    test::TempDir dir;
    test::writeSampleTree(dir / "src");
    // This suite does not use the CreateWithEngine fixture and so never asks for the engine: the
    // refusals have to come before it is needed. The listing is compared again at the end, which
    // shows that no target or temporary file was left in the folder.
    const std::set<std::string> before = test::listTree(dir.path());
    CreateOptions hide;
    hide.hideNames = true;
    hide.password = "Secret1";
    // OUT.ZIP must count as a zip: an extension compared by exact case would end in the message
    // for unsupported formats.
    expectKivError([&] { create(dir / "OUT.ZIP", {dir / "src"}, hide, {}); },
                   "zip does not support filename encryption (use .7z or .kiv)");
    // hideNames stays set, so the 7z, which can hide its names, is refused for the missing
    // password alone.
    hide.password.clear();
    expectKivError([&] { create(dir / "out.7z", {dir / "src"}, hide, {}); },
                   "header encryption requires a password");
    expectKivError(
        [&] { create(dir / "out.tar.gz", {dir / "src"}, {}, {}); },
        "unsupported target format (use .kiv / .zip / .7z): " + (dir / "out.tar.gz").generic_string());
    EXPECT_EQ(test::listTree(dir.path()), before);
}

constexpr const char* kZipPasswordRefused =
    "a zip password can hold only ASCII letters, digits, blanks and symbols (use .7z or .kiv)";

// The engine's traditional zip encryption takes nothing else and fails with "invalid argument".
TEST(CreateChecks, AZipPasswordBeyondPrintableAsciiFailsBeforeTheEngine) {
    test::TempDir dir;
    test::writeSampleTree(dir / "src");
    const std::set<std::string> before = test::listTree(dir.path());
    // Two passwords hold bytes above 0x7F. The third is pure ASCII with a tab in it, so the check
    // must turn down control characters too and not merely look at the high bit.
    for (const char* password : {"\xEB\xB9\x84\xEB\xB0\x80", "caf\xC3\xA9", "tab\there"}) {
        SCOPED_TRACE(password);
        CreateOptions options;
        options.password = password;
        expectKivError([&] { create(dir / "out.zip", {dir / "src"}, options, {}); }, kZipPasswordRefused);
    }
    EXPECT_EQ(test::listTree(dir.path()), before);
}

class CreateWithEngine : public ::testing::Test {
  protected:
    void SetUp() override {
        KIV_REQUIRE_ENGINE();
        test::writeSampleTree(dir / "src");
    }
    test::TempDir dir;
};

TEST_F(CreateWithEngine, EveryPrintableAsciiPasswordWorksForZipAndAnyFor7z) {
    // The zip password takes both ends of the digits and of the upper- and lower-case letters, the
    // symbols around them, the blank and 0x7F, which is accepted although it is no visible
    // character. The 7z password uses bytes above 0x7F, which a zip refuses.
    const std::pair<const char*, const char*> cases[] = {
        {"out.zip", " ~!\"#$%&'()*+,-./09:;<=>?@AZ[\\]^_`az{|}\x7F"},
        {"out.7z", "\xEB\xB9\x84\xEB\xB0\x80 \xEB\xB2\x88\xED\x98\xB8"},
    };
    for (const auto& [file, password] : cases) {
        SCOPED_TRACE(file);
        CreateOptions options;
        options.password = password;
        create(dir / file, {dir / "src"}, options, {});
        Reader reader(dir / file, password, 0);
        EXPECT_TRUE(reader.summary().encrypted);
        // Both archives hold the same src tree, so each is unpacked into a folder of its own;
        // otherwise files from the zip could stand in for ones missing from the 7z.
        reader.extractAll(dir / "x" / file, {});
        EXPECT_EQ(test::readTree(dir / "x" / file / "src"), test::readTree(dir / "src"));
    }
}

TEST_F(CreateWithEngine, AFolderKeepsItsNameAndALoneFileSitsAtTheRoot) {
    for (const char* name : {"out.zip", "out.7z"}) {
        SCOPED_TRACE(name);
        const CreateResult result = create(dir / name, {dir / "src" / "docs", dir / "src" / "a.txt"}, {}, {});
        EXPECT_EQ(result.files, 3u);
        // Only file contents count: three files make 151020 bytes, and the two folders listed
        // below add nothing to either number.
        EXPECT_EQ(result.inputBytes, 1000u + 150000u + 20u);
        EXPECT_EQ(result.archiveBytes, fs::file_size(dir / name));
        EXPECT_EQ(listedNames(dir / name),
                  (std::set<std::string>{"a.txt", "docs", "docs/b.bin", "docs/deep", "docs/deep/c.txt"}));
        test::runTool(dir.path(), {"7z", "t", name});
    }
    fs::create_directories(dir / "unzipped");
    // The tool runs inside unzipped, hence the ../ before the name. Reading the files back with
    // unzip instead of Reader catches an error that create and Reader would share.
    test::runTool(dir / "unzipped", {"unzip", "-q", "../out.zip"});
    EXPECT_EQ(test::readFile(dir / "unzipped" / "docs" / "b.bin"),
              test::readFile(dir / "src" / "docs" / "b.bin"));
    EXPECT_EQ(test::readFile(dir / "unzipped" / "a.txt"), test::readFile(dir / "src" / "a.txt"));
}

// On Windows the links are reparse points, which the folder walk itself would enter.
TEST_F(CreateWithEngine, FolderLinksAreKeptEmptyAndNeverEntered) {
    // Declared before the link is made and local to the test, so it is destroyed on every way out
    // of the body, the skip included, and before the fixture's dir.
    const test::LinksRemoved cleanup{{dir / "in" / "away"}};
    test::writeFile(dir / "in" / "real.txt", std::string("inside"));
    test::writeFile(dir / "other" / "x.txt", std::string("outside"));
    if (!test::makeLink(dir / "other", dir / "in" / "away")) {
        GTEST_SKIP() << "no folder links can be made here";
    }
    for (const char* name : {"l.kiv", "l.zip", "l.7z"}) {
        SCOPED_TRACE(name);
        // Only real.txt counts. Had the link been followed, x.txt would raise the count to 2 and
        // be listed as in/away/x.txt.
        EXPECT_EQ(create(dir / name, {dir / "in"}, {}, {}).files, 1u);
        EXPECT_EQ(listedNames(dir / name), (std::set<std::string>{"in", "in/real.txt", "in/away"}));
    }
}

TEST_F(CreateWithEngine, LevelZeroStoresTheEntries) {
    // 7z reports uncompressed data as Store in a zip and as Copy in a 7z.
    for (const auto& [name, method] :
         {std::pair{"s.zip", "Method = Store"}, std::pair{"s.7z", "Method = Copy"}}) {
        CreateOptions options;
        options.level = 0;
        create(dir / name, {dir / "src" / "a.txt"}, options, {});
        EXPECT_NE(test::toolOutput(dir.path(), {"7z", "l", "-slt", name}).find(method), std::string::npos)
            << name;
    }
}

TEST_F(CreateWithEngine, HiddenNamesCannotBeListedWithoutThePassword) {
    CreateOptions options;
    options.password = "Secret1";
    options.hideNames = true;
    create(dir / "h.7z", {dir / "src"}, options, {});
    // The names themselves need the password, so opening the archive already throws; nothing has
    // to be extracted first.
    EXPECT_THROW(Reader(dir / "h.7z", "", 0), BadPassword);
    EXPECT_THROW(Reader(dir / "h.7z", "Wrong", 0), BadPassword);
    EXPECT_NE(test::tryTool(dir.path(), {"7z", "l", "-pWrong", "h.7z"}).status, 0);
    EXPECT_TRUE(listedNames(dir / "h.7z", "Secret1").contains("src/docs/deep/c.txt"));
    test::runTool(dir.path(), {"7z", "t", "-pSecret1", "h.7z"});
}

TEST_F(CreateWithEngine, VolumesCountOnlyWhatThisWriteMade) {
    // At level 0 the sample's 151020 bytes and these 400000 make 551020: five full volumes of
    // 100000 and a sixth for the remaining 51020 plus the archive's own data.
    test::writeFile(dir / "src" / "more.bin", test::randomBytes(400000, 5));
    // A larger set of an earlier write: its higher volumes are neither counted nor left to be read
    // as the rest of the new set.
    for (int n = 1; n <= 9; ++n) {
        test::writeFile(dir / ("v.7z.00" + std::to_string(n)), test::randomBytes(100000, n));
    }
    CreateOptions options;
    options.volumeSize = 100000;
    options.level = 0;
    const CreateResult result = create(dir / "v.7z", {dir / "src"}, options, {});
    std::uint64_t sum = 0;
    int volumes = 0;
    // The walk ends at the first missing number, so old volumes 7 to 9 would raise the count from
    // 6 to 9. A leftover behind a gap would escape it, which is why 009 is checked by itself.
    for (; fs::exists(dir / ("v.7z.00" + std::to_string(volumes + 1))); ++volumes) {
        const std::uint64_t size = fs::file_size(dir / ("v.7z.00" + std::to_string(volumes + 1)));
        EXPECT_LE(size, 100000u);
        sum += size;
    }
    EXPECT_EQ(volumes, 6);
    EXPECT_EQ(result.archiveBytes, sum);
    EXPECT_FALSE(fs::exists(dir / "v.7z.009"));
    test::runTool(dir.path(), {"7z", "t", "v.7z.001"});
}

TEST_F(CreateWithEngine, FoldersWithoutFilesAreStoredAndCountNothing) {
    fs::create_directories(dir / "hollow" / "a" / "b");
    fs::create_directories(dir / "hollow" / "c");
    for (const char* name : {"h.zip", "h.7z"}) {
        SCOPED_TRACE(name);
        const CreateResult result = create(dir / name, {dir / "hollow"}, {}, {});
        EXPECT_EQ(result.files, 0u);
        EXPECT_EQ(result.inputBytes, 0u);
        EXPECT_EQ(listedNames(dir / name),
                  (std::set<std::string>{"hollow", "hollow/a", "hollow/a/b", "hollow/c"}));
    }
}

TEST_F(CreateWithEngine, AnExistingOutputIsReplaced) {
    // Random bytes are no archive, so create cannot treat the old file as one to be updated: it
    // has to write a new one.
    test::writeFile(dir / "out.zip", test::randomBytes(5000));
    create(dir / "out.zip", {dir / "src" / "a.txt"}, {}, {});
    EXPECT_EQ(listedNames(dir / "out.zip"), std::set<std::string>{"a.txt"});
}

TEST_F(CreateWithEngine, BadInputsFailBeforeAnythingIsWritten) {
    expectKivError(
        [&] {
            create(dir / "out.zip", {dir / "src" / "a.txt", dir / "missing.txt"}, {}, {});
        },
        "input not found: " + (dir / "missing.txt").generic_string());
#ifndef _WIN32
    // Opening a pipe for reading normally blocks until someone opens it for writing, so it must be
    // refused by its type, before any attempt to read it.
    test::runTool(dir.path(), {"mkfifo", "pipe"});
    expectKivError([&] { create(dir / "out.7z", {dir / "pipe"}, {}, {}); },
                   "unsupported input type: " + (dir / "pipe").generic_string());
#endif
    EXPECT_FALSE(fs::exists(dir / "out.zip"));
    EXPECT_FALSE(fs::exists(dir / "out.7z"));
}

TEST_F(CreateWithEngine, ACancelReachesTheCallerAndLeavesTheOldOutput) {
    test::writeFile(dir / "out.7z", std::string("old"));
    const std::set<std::string> before = test::listTree(dir.path());
    // One target exists, the other does not. Either way the callback's exception must come through
    // create, and the listing must show neither a temporary file nor a new out.zip. Names alone
    // would not reveal changed bytes, hence the check of out.7z after the loop.
    for (const char* name : {"out.7z", "out.zip"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(
            create(dir / name, {dir / "src"}, {}, [](std::uint64_t, std::uint64_t) { throw Canceled(); }),
            Canceled);
        EXPECT_EQ(test::listTree(dir.path()), before);
    }
    EXPECT_EQ(test::readFile(dir / "out.7z"), Bytes({'o', 'l', 'd'}));
}

TEST_F(CreateWithEngine, ProgressRunsUpToTheInputBytes) {
    std::uint64_t lastDone = 0;
    std::uint64_t lastTotal = 0;
    create(dir / "out.7z", {dir / "src"}, {}, [&](std::uint64_t done, std::uint64_t total) {
        lastDone = done;
        lastTotal = total;
    });
    // 1000 + 150000 + 20 bytes, with nothing for the empty file. Only the last report is kept, so
    // this checks where progress ends, not that it rises steadily.
    EXPECT_EQ(lastTotal, 151020u);
    EXPECT_EQ(lastDone, lastTotal);
}

}  // namespace
}  // namespace kiv::any
