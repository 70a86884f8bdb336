/*
 * Takes ArchiveReader from opening an archive, through its item list, to the files it extracts,
 * with archives made by the fixture writers or by command-line tools. Callbacks are set between
 * opening and extractTo, because they run during the extraction. The checks compare what lands on
 * disk with the source bytes. The failure cases cover exceptions and stops from callbacks, indices
 * past the end, names that lead out of the target folder, and files that the chosen format cannot
 * open.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "any/engine_support.h"
#include "common/errors.h"
#include "engine/archive_reader.h"
#include "engine/error.h"
#include "engine_presence.h"
#include "fixture_writers.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "support/tree.h"
#include "tools.h"

namespace kiv::engine {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// Thrown by callbacks: not derived from std::exception, so only an untouched rethrow preserves it.
struct StopHere {};

class EngineArchiveReader : public ::testing::Test {
  protected:
    void SetUp() override { KIV_REQUIRE_ENGINE(); }

    const Library& library() const { return any::loadEngine(); }

    // The members keep their order in the archive, so a test can rely on the first one having
    // index 0.
    fs::path writeZip(const std::string& name, const std::vector<test::ZipMember>& members) const {
        const fs::path path = dir / name;
        test::writeFile(path, test::zipArchive(members));
        return path;
    }

    test::TempDir dir;
};

// The sizes add up to 3000 + 200000 + 10 = 203010 bytes, the total that the abort test expects to
// be told.
std::vector<test::ZipMember> threeFiles() {
    return {{"one.txt", test::textBytes(3000)},
            {"two.bin", test::randomBytes(200000)},
            {"three.txt", test::textBytes(10)}};
}

TEST_F(EngineArchiveReader, ExceptionFromAProgressCallbackComesBackUnchanged) {
    ArchiveReader reader(library(), writeZip("a.zip", threeFiles()), Format::Auto, "");
    reader.setProgressCallback([](std::uint64_t) -> bool { throw StopHere{}; });
    // The callback runs while the engine is at work, so its exception has to be carried past the
    // engine and raised again from extractTo as the same type.
    EXPECT_THROW(reader.extractTo(dir / "out"), StopHere);
}

TEST_F(EngineArchiveReader, ExceptionFromATotalCallbackComesBackUnchanged) {
    ArchiveReader reader(library(), writeZip("a.zip", threeFiles()), Format::Auto, "");
    reader.setTotalCallback([](std::uint64_t) { throw StopHere{}; });
    EXPECT_THROW(reader.extractTo(dir / "out"), StopHere);
}

TEST_F(EngineArchiveReader, ProgressCallbackAnsweringFalseAbortsTheEngine) {
    ArchiveReader reader(library(), writeZip("a.zip", threeFiles()), Format::Auto, "");
    std::uint64_t total = 0;
    reader.setTotalCallback([&](std::uint64_t t) { total = t; });
    reader.setProgressCallback([](std::uint64_t) { return false; });
    try {
        reader.extractTo(dir / "out");
        // FAIL returns from the test rather than throwing, so the handler below does not catch it.
        FAIL() << "the extraction went on";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "operation aborted");
    }
    // The total is reported even though the first progress answer stops the extraction.
    EXPECT_EQ(total, 203010u);
}

TEST_F(EngineArchiveReader, ListsTheEngineItemsInOrder) {
    ArchiveReader reader(library(), writeZip("a.zip", threeFiles()), Format::Auto, "");
    // Format::Auto was asked for, so this is the format found from the file itself.
    EXPECT_EQ(reader.format().name, "zip");
    ASSERT_EQ(reader.items().size(), 3u);
    const ArchiveItem& two = reader.items()[1];
    EXPECT_EQ(two.index, 1u);
    EXPECT_EQ(two.path, "two.bin");
    EXPECT_EQ(two.size, 200000u);
    EXPECT_FALSE(two.isDir);
    EXPECT_FALSE(two.isEncrypted);
    EXPECT_FALSE(two.isLink);
    // 2024-03-15 12:30:00 local time, as the zip stores it: within a day of that instant in UTC.
    ASSERT_TRUE(two.mtimeTicks.has_value());
    // A tick is 100 ns, so dividing by 10000000 gives seconds, counted here from 1970. The wide
    // tolerance is needed because a zip time names no zone, and local offsets reach 14 hours.
    EXPECT_NEAR(static_cast<double>(*two.mtimeTicks / 10000000), 1710505800.0, 86400.0);
}

TEST_F(EngineArchiveReader, ExtractsSelectedIndicesAndNothingForAnEmptyList) {
    ArchiveReader reader(library(), writeZip("a.zip", threeFiles()), Format::Auto, "");
    // An empty list means no items, not all of them; leaving the list out extracts everything. Not
    // even the target folder is made.
    reader.extractTo(dir / "none", {});
    EXPECT_FALSE(fs::exists(dir / "none"));

    // The indices are out of order and 2 comes twice; each named item is still extracted, and
    // two.bin, index 1, is left out.
    reader.extractTo(dir / "some", {2, 0, 2});
    EXPECT_EQ(test::listTree(dir / "some"), (std::set<std::string>{"one.txt", "three.txt"}));
    EXPECT_EQ(test::readFile(dir / "some" / "three.txt"), test::textBytes(10));

    EXPECT_THROW(reader.extractTo(dir / "bad", {3}), Error);
}

TEST_F(EngineArchiveReader, ReplacesFilesThatAlreadyExist) {
    ArchiveReader reader(library(), writeZip("a.zip", threeFiles()), Format::Auto, "");
    // The old file is longer than the new one, so a write that did not cut it first would leave
    // 97000 stale bytes after the 3000 new ones.
    test::writeFile(dir / "out" / "one.txt", test::randomBytes(100000));
    reader.extractTo(dir / "out");
    EXPECT_EQ(test::readFile(dir / "out" / "one.txt"), test::textBytes(3000));
}

TEST_F(EngineArchiveReader, UnsafeNameStopsTheExtractionBeforeAnythingIsWrittenForIt) {
    // The bad name stands between two good ones to show where the extraction stops: first.txt is
    // already written and stays, after.txt is never reached.
    const fs::path archive = writeZip("evil.zip", {{"first.txt", test::textBytes(5)},
                                                   {"../evil.txt", test::textBytes(5)},
                                                   {"after.txt", test::textBytes(5)}});
    ArchiveReader reader(library(), archive, Format::Auto, "");
    ASSERT_EQ(reader.items().size(), 3u);
    // Listing shows the name exactly as stored; it is refused only on extraction.
    ASSERT_EQ(reader.items()[1].path, "../evil.txt");
    try {
        reader.extractTo(dir / "out");
        FAIL() << "the unsafe name was accepted";
    } catch (const Corrupted& error) {
        EXPECT_STREQ(error.what(), "corrupted archive: unsafe entry path: ../evil.txt");
    }
    // This is where "../evil.txt" would land, seen from the out folder.
    EXPECT_FALSE(fs::exists(dir / "evil.txt"));
    EXPECT_EQ(test::listTree(dir / "out"), (std::set<std::string>{"first.txt"}));
}

TEST_F(EngineArchiveReader, LinksAreListedButNeverCreatedAsLinks) {
    // A zip keeps a link's target as the member's content, here "../x", with the last field
    // marking it as a link. The tar below gives the target in a field of its own.
    const fs::path zip =
        writeZip("links.zip", {{"link", Bytes{'.', '.', '/', 'x'}, true}, {"file.txt", test::textBytes(4)}});
    const fs::path tar = dir / "links.tar";
    test::writeFile(tar, test::tarArchive({{"file.txt", test::textBytes(4), test::TarType::File, ""},
                                           {"soft", {}, test::TarType::SymLink, "../x"},
                                           {"hard", {}, test::TarType::HardLink, "file.txt"}}));
    for (const fs::path& archive : {zip, tar}) {
        SCOPED_TRACE(archive.filename().string());
        ArchiveReader reader(library(), archive, Format::Auto, "");
        for (const ArchiveItem& item : reader.items()) {
            EXPECT_EQ(item.isLink, item.path != "file.txt") << item.path;
        }
        // substr(1) drops the dot, so the folders are out-zip and out-tar and the archives do not
        // share one.
        const fs::path out = dir / ("out-" + archive.extension().string().substr(1));
        reader.extractTo(out);
        // The tar's hard link shares the content of the file it names: it becomes a copy.
        const bool tarred = archive == tar;
        const std::set<std::string> expected =
            tarred ? std::set<std::string>{"file.txt", "hard"} : std::set<std::string>{"file.txt"};
        EXPECT_EQ(test::listTree(out), expected);
        // symlink_status looks at the name itself without following it. For the zip there is no
        // such file, which is no link either.
        EXPECT_FALSE(fs::is_symlink(fs::symlink_status(out / "hard")));
        if (tarred) {
            EXPECT_EQ(test::readFile(out / "hard"), test::textBytes(4));
        }
        EXPECT_FALSE(fs::exists(dir / "x"));
    }
}

TEST_F(EngineArchiveReader, UnnamedContentIsNamedAfterTheArchive) {
    test::writeFile(dir / "data.bin", test::textBytes(5000));
    // A gzip file may store the original name, and that wins over the archive's: named.gz gives
    // data.bin. With -n, and for bzip2 and xz, which store none, the name comes from the archive
    // without its last extension.
    struct Case {
        std::vector<std::string> command;  // writes the archive named next
        std::string archive;
        std::string expectedPath;
    };
    const Case cases[] = {
        {{"sh", "-c", "gzip -n -c data.bin > plain.bin.gz"}, "plain.bin.gz", "plain.bin"},
        {{"sh", "-c", "gzip -c data.bin > named.gz"}, "named.gz", "data.bin"},
        {{"sh", "-c", "bzip2 -c data.bin > data.bin.bz2"}, "data.bin.bz2", "data.bin"},
        {{"sh", "-c", "xz -c data.bin > renamed.xz"}, "renamed.xz", "renamed"},
        // What tar -z, -j and -J write names nothing; the short extension stands for a tar.
        {{"sh", "-c", "gzip -n -c data.bin > pack.tgz"}, "pack.tgz", "pack.tar"},
        {{"sh", "-c", "bzip2 -c data.bin > pack.tbz2"}, "pack.tbz2", "pack.tar"},
        {{"sh", "-c", "xz -c data.bin > PACK.TXZ"}, "PACK.TXZ", "PACK.tar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive);
        test::runTool(dir.path(), c.command);
        ArchiveReader reader(library(), dir / c.archive, Format::Auto, "");
        ASSERT_EQ(reader.items().size(), 1u);
        // For PACK.TXZ the extension is recognised in capitals too, while the stem keeps its case:
        // PACK.tar.
        EXPECT_EQ(reader.items()[0].path, c.expectedPath);
        reader.extractTo(dir / ("out-" + c.archive));
        // Only the compression is undone. The content is plain text despite a name like pack.tar
        // and must come out as it is.
        EXPECT_EQ(test::readFile(dir / ("out-" + c.archive) / c.expectedPath), test::textBytes(5000));
    }
}

TEST_F(EngineArchiveReader, RefusesWhatTheChosenHandlerCannotOpen) {
    const fs::path zip = writeZip("a.zip", threeFiles());
    test::writeFile(dir / "text.txt", test::textBytes(40000));
    struct Case {
        fs::path archive;
        Format format;
        const char* message;
    };
    // The message names the format that was asked for; with Auto there is none to name, so it says
    // just "an archive".
    const Case cases[] = {
        {zip, Format::SevenZip, "cannot open the file as a 7z archive"},
        {dir / "text.txt", Format::Auto, "cannot open the file as an archive"},
        {dir / "text.txt", Format::Zip, "cannot open the file as a zip archive"},
    };
    for (const Case& c : cases) {
        try {
            ArchiveReader reader(library(), c.archive, c.format, "");
            // ADD_FAILURE records the failure and lets the loop go on to the other cases, where
            // FAIL would leave the test.
            ADD_FAILURE() << "opened " << c.archive;
        } catch (const Error& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    // A file that is not there is a KivError from opening it, not a question of format.
    EXPECT_THROW(ArchiveReader(library(), dir / "missing.zip", Format::Zip, ""), KivError);
}

}  // namespace
}  // namespace kiv::engine
