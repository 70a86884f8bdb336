// Every kind that the engine reads, made by Debian's own tools and read back through the uniform
// reader.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "any/create.h"
#include "any/reader.h"
#include "common/errors.h"
#include "common/file_times.h"
#include "common/paths.h"
#include "common/volume_names.h"
#include "engine_presence.h"
#include "fixture_writers.h"
#include "kiv/reader.h"
#include "sample_tree.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "support/tree.h"
#include "tools.h"

namespace kiv::any {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// The rows of kFormatCases fill this aggregate by position, so the member order matters: in the
// bzip2 row the last two false values land in hasTimes and sizeKnown. A new member belongs at the
// end with a default, or the existing rows shift.
struct FormatCase {
    const char* label;
    std::vector<std::string> command;  // run in the sample folder, writes ../<archive>
    const char* archive;
    Format format;
    std::string password;
    bool encrypted = false;
    // Single-stream kinds hold one file, named here; empty = the whole sample folder.
    std::string singleName{};
    // Path of the packed file inside the sample folder, needed whenever singleName is set. The two
    // differ in the gzip row, where docs/b.bin is listed as plain b.bin.
    std::string singleSource{};
    bool hasTimes = true;
    bool sizeKnown = true;  // bzip2 tells the size only once decoded
};

class UniformReaderFormats : public ::testing::TestWithParam<FormatCase> {
  protected:
    void SetUp() override {
        // The macro is an ASSERT, so a missing engine ends SetUp with a fatal failure and
        // GoogleTest then does not run the test body.
        KIV_REQUIRE_ENGINE();
        // The tree goes into a subfolder so that an archive written to ../ lands beside it. The
        // iso, udf and wim rows pack ".", and would otherwise take in their own output.
        test::writeSampleTree(dir / "src");
    }
    test::TempDir dir;
};

// Builds the map of name to content that both the listing and the extraction are held against. The
// gzip row gives one element, b.bin with the bytes of docs/b.bin; a row without singleName gives
// the whole tree.
std::map<std::string, Bytes> expectedTree(const fs::path& src, const FormatCase& c) {
    if (c.singleName.empty()) {
        return test::readTree(src);
    }
    return {{c.singleName, test::readFile(src / c.singleSource)}};
}

TEST_P(UniformReaderFormats, ListsAndExtractsByteForByte) {
    const FormatCase& c = GetParam();
    // Throws when the tool fails, so a broken tool shows up here with its own output and not as a
    // reader error.
    test::runTool(dir / "src", c.command);
    Reader reader(dir / c.archive, c.password, 0);

    const ArchiveSummary& summary = reader.summary();
    EXPECT_EQ(summary.format, c.format);
    EXPECT_EQ(summary.encrypted, c.encrypted);
    // Folders count as entries here, while totalSize below sums files only.
    EXPECT_EQ(summary.entryCount, reader.entries().size());

    const std::map<std::string, Bytes> expected = expectedTree(dir / "src", c);
    std::uint64_t fileBytes = 0;
    std::map<std::string, std::uint64_t> listedFiles;
    for (const Entry& entry : reader.entries()) {
        // Folder entries are optional, because the cab row names only files. Those that do appear
        // must be one of these two, so an entry for the packed root itself fails.
        if (entry.isDir) {
            EXPECT_TRUE(entry.name == "docs" || entry.name == "docs/deep") << entry.name;
            continue;
        }
        // Where the size is not known in advance, the expected one is filled in, so the comparison
        // below then checks names only. A name that is not expected makes at() throw in that case,
        // which also fails the test.
        listedFiles[entry.name] = c.sizeKnown ? entry.size : expected.at(entry.name).size();
        fileBytes += entry.size;
        // A name that is not expected is passed over here, since the comparison of the two maps
        // reports it.
        if (c.hasTimes && expected.contains(entry.name)) {
            const fs::path source =
                dir / "src" / pathFromUtf8(c.singleName.empty() ? entry.name : c.singleSource);
            const std::int64_t sourceMs = fileTimeMs(source);
            // Two seconds of slack cover DOS-style times, which count in steps of two seconds: a
            // file changed at 10:00:01.500 may come back as 10:00:00, 1500 ms off.
            EXPECT_NEAR(static_cast<double>(entry.mtimeMs), static_cast<double>(sourceMs), 2000.0)
                << entry.name;
        }
    }
    // Uses the sizes as listed, not the expected ones, so the summary has to agree with its own
    // entries even when sizeKnown is false.
    EXPECT_EQ(summary.totalSize, fileBytes);
    std::map<std::string, std::uint64_t> expectedFiles;
    for (const auto& [name, content] : expected) {
        expectedFiles[name] = content.size();
    }
    EXPECT_EQ(listedFiles, expectedFiles);

    // The test does not create out/all, so extraction has to make the missing folders itself.
    reader.extractAll(dir / "out" / "all", {});
    EXPECT_EQ(test::readTree(dir / "out" / "all"), expected);
}

// Commands reach the tool verbatim, without a shell, so the rows that redirect output call sh -c
// themselves.
const FormatCase kFormatCases[] = {
    {"zip", {"zip", "-qr", "../t.zip", "a.txt", "docs", "empty.txt"}, "t.zip", Format::Zip, ""},
    {"sevenZip", {"7z", "a", "-bd", "../t.7z", "a.txt", "docs", "empty.txt"}, "t.7z", Format::SevenZip, ""},
    {"sevenZipEncryptedHeaders",
     {"7z", "a", "-bd", "-pSecret1", "-mhe=on", "../t.7z", "a.txt", "docs", "empty.txt"},
     "t.7z",
     Format::SevenZip,
     "Secret1",
     true},
    {"tar", {"tar", "-cf", "../t.tar", "a.txt", "docs", "empty.txt"}, "t.tar", Format::Tar, ""},
    {"gzip",
     {"sh", "-c", "gzip -c docs/b.bin > ../b.bin.gz"},
     "b.bin.gz",
     Format::Gzip,
     "",
     false,
     "b.bin",
     "docs/b.bin"},
    {"bzip2",
     {"sh", "-c", "bzip2 -c a.txt > ../a.txt.bz2"},
     "a.txt.bz2",
     Format::Bzip2,
     "",
     false,
     "a.txt",
     "a.txt",
     false,
     false},
    {"xz",
     {"sh", "-c", "xz -c a.txt > ../a.txt.xz"},
     "a.txt.xz",
     Format::Xz,
     "",
     false,
     "a.txt",
     "a.txt",
     false},
    {"iso", {"genisoimage", "-quiet", "-R", "-J", "-o", "../t.iso", "."}, "t.iso", Format::Iso, ""},
    // UDF beside ISO 9660: read through UDF, whose names are the real ones.
    {"udf", {"genisoimage", "-quiet", "-udf", "-o", "../t.iso", "."}, "t.iso", Format::Iso, ""},
    {"cab",
     {"gcab", "-c", "../t.cab", "a.txt", "docs/b.bin", "docs/deep/c.txt", "empty.txt"},
     "t.cab",
     Format::Cab,
     ""},
    {"wim", {"wimlib-imagex", "capture", ".", "../t.wim"}, "t.wim", Format::Wim, ""},
};

// The outer param is GoogleTest's info object and the inner one the FormatCase. Labels become test
// names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryEngineKind, UniformReaderFormats, ::testing::ValuesIn(kFormatCases),
                         [](const auto& param) { return std::string(param.param.label); });

TEST(UniformReaderRar, ListsRarAndExtractsStoredMembers) {
    test::TempDir dir;
    // No tool here writes RAR; the archive is built by hand, stored members only.
    test::writeFile(dir / "t.rar", test::rarArchive({{"docs", {}, true},
                                                     {"docs/a.txt", test::textBytes(300)},
                                                     {"b.txt", test::textBytes(7)}}));
    Reader reader(dir / "t.rar", "", 0);
    EXPECT_EQ(reader.summary().format, Format::Rar);
    // 300 + 7 bytes; the folder adds nothing.
    EXPECT_EQ(reader.summary().totalSize, 307u);
    // An ASSERT, because the lines below index the entries and must not run on a shorter list.
    ASSERT_EQ(reader.entries().size(), 3u);
    EXPECT_EQ(reader.entries()[0].name, "docs");
    EXPECT_TRUE(reader.entries()[0].isDir);
    EXPECT_EQ(reader.entries()[1].name, "docs/a.txt");
    EXPECT_EQ(reader.entries()[1].size, 300u);
    EXPECT_NE(reader.entries()[1].mtimeMs, 0);
    reader.extractAll(dir / "out", {});
    // readTree maps files only, so the folder docs has no element of its own. The extra
    // parentheses keep the commas of the initializer from splitting the macro's arguments.
    EXPECT_EQ(
        test::readTree(dir / "out"),
        (std::map<std::string, Bytes>{{"b.txt", test::textBytes(7)}, {"docs/a.txt", test::textBytes(300)}}));
}

// A member whose compressed data is noise: libarchive's decoder refuses it, and no part of the file
// it began is left behind.
TEST(UniformReaderRar, CompressedRarMemberOfNoiseFailsAsCorruptedAndLeavesNoFile) {
    test::TempDir dir;
    test::writeFile(dir / "c.rar", test::rarArchive({{"c.txt", test::randomBytes(64), false, true}}));
    Reader reader(dir / "c.rar", "", 0);
    ASSERT_EQ(reader.entries().size(), 1u);
    try {
        // Success must not pass silently, hence the FAIL after it. An exception of a type not
        // caught below escapes the test, and GoogleTest reports it as a failure.
        reader.extractAll(dir / "out", {});
        FAIL() << "noise decoded as RAR data";
    } catch (const BadPassword&) {
        FAIL() << "not a password error";
    } catch (const Corrupted& error) {
        // rfind with position 0 tests for a prefix. The text after it is left open.
        EXPECT_EQ(std::string(error.what()).rfind("corrupted archive: ", 0), 0u) << error.what();
    }
    EXPECT_TRUE(test::listTree(dir / "out").empty());
}

// The tools run one level above src, so src stays in the entry names while the dots vanish:
// ./src/./a.txt is listed as src/a.txt.
TEST(UniformReader, NamesTheToolsKeptAsTypedListAndExtractWithoutTheirDotElements) {
    KIV_REQUIRE_ENGINE();
    struct Case {
        std::vector<std::string> command;  // run in the folder holding src, writes t.<kind>
        const char* archive;
    };
    const Case cases[] = {
        {{"tar", "-cf", "t.tar", "./src/./a.txt", "src/./docs"}, "t.tar"},
        {{"zip", "-qr", "t.zip", "src/./a.txt", "./src/./docs"}, "t.zip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive);
        test::TempDir dir;
        test::writeSampleTree(dir / "src");
        test::runTool(dir.path(), c.command);
        Reader reader(dir / c.archive, "", 0);
        // Only two names are required of the set, so the two archives may differ in the folder
        // entries they list.
        std::set<std::string> names;
        for (const Entry& entry : reader.entries()) {
            names.insert(entry.name);
        }
        EXPECT_TRUE(names.contains("src/a.txt"));
        EXPECT_TRUE(names.contains("src/docs/deep/c.txt"));
        reader.extractAll(dir / "out", {});
        // Keys are relative to the folder read, such as deep/c.txt, so the source and the
        // extracted copy compare directly.
        std::map<std::string, Bytes> expected = test::readTree(dir / "src" / "docs");
        const std::map<std::string, Bytes> docs = test::readTree(dir / "out" / "src" / "docs");
        EXPECT_EQ(docs, expected);
        EXPECT_EQ(test::readFile(dir / "out" / "src" / "a.txt"), test::readFile(dir / "src" / "a.txt"));
    }
}

TEST(UniformReader, RefusesAFileOfNoKnownKind) {
    test::TempDir dir;
    // The .zip ending shows that a familiar extension does not make text an archive. The subfolder
    // puts a separator into the path that the message must repeat in full.
    const fs::path path = dir / "sub" / "notes.zip";
    test::writeFile(path, test::textBytes(5000));
    try {
        Reader reader(path, "", 0);
        FAIL() << "opened";
    } catch (const KivError& error) {
        EXPECT_EQ(std::string(error.what()), "unknown or unsupported archive format: " + toUtf8Generic(path));
    }
    EXPECT_THROW(Reader(dir / "missing.7z", "", 0), KivError);
}

TEST(UniformReader, EngineEntryWithoutATimeKeepsItsPlace) {
    KIV_REQUIRE_ENGINE();
    test::TempDir dir;
    test::writeFile(dir / "data", test::textBytes(100));
    test::runTool(dir.path(), {"sh", "-c", "gzip -n -c data > data.gz"});
    Reader reader(dir / "data.gz", "", 0);
    ASSERT_EQ(reader.entries().size(), 1u);
    EXPECT_EQ(reader.entries()[0].name, "data");
    EXPECT_EQ(reader.entries()[0].mtimeMs, 0);
    EXPECT_EQ(reader.entries()[0].size, 100u);
}

TEST(UniformReader, TellsTheKivReadersFactsOfAKivArchiveOnly) {
    test::TempDir dir;
    test::writeSampleTree(dir / "src");
    CreateOptions options;
    options.volumeSize = 65536;
    create(dir / "a.kiv", {dir / "src"}, options, {});
    // With a volume size set, the archive is opened through the name of its first volume, not
    // through a.kiv.
    const Reader kiv(volumeFileName(dir / "a.kiv", 1), "", 0);
    const ArchiveInfo* info = kiv.kivInfo();
    // Stops the test before the pointer is used below.
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->rawBytes, kiv.summary().totalSize);
    EXPECT_GE(info->blockCount, 1u);
    EXPECT_GT(info->volumeCount, 1u);
    EXPECT_EQ(info->volumeSize, 65536u);

    // Placed after the kiv checks so that they run even when the engine does not load.
    KIV_REQUIRE_ENGINE();
    create(dir / "a.zip", {dir / "src"}, {}, {});
    EXPECT_EQ(Reader(dir / "a.zip", "", 0).kivInfo(), nullptr);
}

}  // namespace
}  // namespace kiv::any
