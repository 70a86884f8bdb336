// Which entries a list of names selects, for each back end.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "any/reader.h"
#include "engine_presence.h"
#include "fixture_writers.h"
#include "kiv/writer.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "support/tree.h"
#include "tests/core/kiv/archive_image.h"
#include "tools.h"

namespace kiv::any {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using Names = std::vector<std::string>;
using Files = std::set<std::string>;

struct SelectionCase {
    Names names;
    Files extracted;  // regular files written
};

// Runs every selection through one reader, so an earlier choice must not affect a later one. Each
// case writes to its own folder, sel-0, sel-1 and so on, below scratch, which therefore has to
// differ between calls in the same test.
void expectSelections(const fs::path& archive, const std::vector<SelectionCase>& cases,
                      const fs::path& scratch) {
    Reader reader(archive, "", 0);
    int n = 0;
    for (const SelectionCase& c : cases) {
        const fs::path dest = scratch / ("sel-" + std::to_string(n++));
        reader.extractEntries(c.names, dest, {});
        Files written;
        // A selection that matches nothing may leave no destination at all, which counts the same
        // as an empty one.
        if (fs::exists(dest)) {
            for (const auto& [name, content] : test::readTree(dest)) {
                written.insert(name);
            }
        }
        // Names are quoted in the label so that one with a trailing slash, such as 'docs/', is
        // easy to tell apart; an empty list gives an empty label.
        std::string label;
        for (const std::string& name : c.names) {
            label += "'" + name + "' ";
        }
        EXPECT_EQ(written, c.extracted) << archive.filename().string() << ": " << label;
    }
}

// Without an entry for the folder itself: docs/a.txt, docs/b/c.txt, doc.txt.
const std::vector<SelectionCase> kNoFolderEntryEngine = {
    {{"docs"}, {"docs/a.txt", "docs/b/c.txt"}},
    {{"doc"}, {}},
    {{"docs/a.txt"}, {"docs/a.txt"}},
    {{"docs/b"}, {"docs/b/c.txt"}},
    {{"docs/"}, {}},
    {{"doc.txt", "docs/a.txt"}, {"doc.txt", "docs/a.txt"}},
    {{}, {}},
};

// Names match whole path parts: "docs" takes docs/a.txt and docs/b/c.txt, while "doc" takes
// neither these nor doc.txt. "docs/" with its trailing slash selects nothing, and an empty list
// means nothing rather than everything.
TEST(UniformReaderSelection, EngineNameSelectsEverythingBelowItEvenWithoutAFolderItem) {
    KIV_REQUIRE_ENGINE();
    test::TempDir dir;
    test::writeFile(dir / "a.zip", test::zipArchive({{"docs/a.txt", test::textBytes(10)},
                                                     {"docs/b/c.txt", test::textBytes(20)},
                                                     {"doc.txt", test::textBytes(30)}}));
    expectSelections(dir / "a.zip", kNoFolderEntryEngine, dir / "out");
}

TEST(UniformReaderSelection, EngineSelectionThatMatchesNothingDoesNotCreateTheDestination) {
    KIV_REQUIRE_ENGINE();
    test::TempDir dir;
    test::writeFile(dir / "a.zip", test::zipArchive({{"docs/a.txt", test::textBytes(10)}}));
    Reader reader(dir / "a.zip", "", 0);
    int reports = 0;
    // Three ways to match nothing: no names, part of a folder's name, and part of a file's name.
    // They share one destination, so a single check at the end covers them all.
    for (const Names& names : {Names{}, Names{"doc"}, Names{"docs/a"}}) {
        reader.extractEntries(names, dir / "dest", [&](std::uint64_t, std::uint64_t) { ++reports; });
    }
    EXPECT_FALSE(fs::exists(dir / "dest"));
    EXPECT_EQ(reports, 0);
}

TEST(UniformReaderSelection, EngineProgressOfASelectionCountsOnlyTheSelectedFiles) {
    KIV_REQUIRE_ENGINE();
    test::TempDir dir;
    test::writeFile(dir / "a.zip", test::zipArchive({{"docs/a.txt", test::textBytes(1000)},
                                                     {"docs/b.bin", test::randomBytes(5000)},
                                                     {"other.bin", test::randomBytes(70000)}}));
    Reader reader(dir / "a.zip", "", 0);
    EXPECT_EQ(reader.summary().totalSize, 76000u);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
    // The total is that of the selection, 1000 + 5000 = 6000, and not the archive's 76000.
    // Counting other.bin as well would leave the progress far from complete when the work is done.
    reader.extractEntries({"docs"}, dir / "out", [&](std::uint64_t done, std::uint64_t total) {
        reports.emplace_back(done, total);
    });
    ASSERT_FALSE(reports.empty());
    for (const auto& [done, total] : reports) {
        EXPECT_EQ(total, 6000u);
        EXPECT_LE(done, total);
    }
    EXPECT_EQ(reports.back().first, 6000u);
}

TEST(UniformReaderSelection, KivNameSelectsBelowItOnlyThroughAFolderEntry) {
    test::TempDir dir;
    // Entries docs/a.txt and docs/b/c.txt in one stored block, and no entry docs.
    test::ArchiveImage image;
    // The block holds both files end to end: 4 bytes "AAAA" from offset 0 and 6 bytes "BBBBBB"
    // from offset 4, which makes the 10 bytes given for the block below.
    const std::string content = "AAAABBBBBB";
    image.blockData.assign(content.begin(), content.end());
    // Each entry carries the hash of its own part, while the block carries that of all 10 bytes,
    // so the three hashes are computed over different ranges and must follow changes to the
    // content.
    const auto hashOf = [](const std::string& s) { return xxh3(Bytes(s.begin(), s.end())); };
    image.rawDirectory = test::DirectoryBytes()
                             .blockCount(1)
                             .block({0, 10, 10, xxh3(image.blockData)})
                             .entryCount(2)
                             .entry("docs/a.txt", false, 4, 0, 0, hashOf("AAAA"))
                             .entry("docs/b/c.txt", false, 6, 0, 4, hashOf("BBBBBB"))
                             .bytes;
    test::writeFile(dir / "flat.kiv", image.build());
    // Here "docs" and "docs/b" select nothing, although files lie below them: the kiv reader goes
    // by entries, and no entry has these names. The engine selects the files in the same
    // situation.
    expectSelections(dir / "flat.kiv",
                     {{{"docs"}, {}}, {{"docs/a.txt"}, {"docs/a.txt"}}, {{"docs/b"}, {}}, {{}, {}}},
                     dir / "flat");

    // Written from a folder, the archive has entries for docs and docs/b.
    test::writeFile(dir / "src" / "docs" / "a.txt", test::textBytes(10));
    test::writeFile(dir / "src" / "docs" / "b" / "c.txt", test::textBytes(20));
    test::writeFile(dir / "src" / "doc.txt", test::textBytes(30));
    // The sources are the folder docs and the file doc.txt, not src, so the entry names start at
    // "docs" and "doc.txt".
    kiv::create(dir / "tree.kiv", {dir / "src" / "docs", dir / "src" / "doc.txt"}, WriteOptions{}, {});
    expectSelections(dir / "tree.kiv",
                     {{{"docs"}, {"docs/a.txt", "docs/b/c.txt"}},
                      {{"doc"}, {}},
                      {{"docs/b"}, {"docs/b/c.txt"}},
                      {{"doc.txt", "docs/a.txt"}, {"doc.txt", "docs/a.txt"}},
                      {{}, {}}},
                     dir / "tree");
}

TEST(UniformReaderSelection, AlzNameSelectsBelowItOnlyThroughAFolderEntry) {
    test::TempDir dir;
    test::writeFile(dir / "flat.alz", test::alzArchive({{"docs/a.txt", test::textBytes(10)},
                                                        {"docs/b/c.txt", test::textBytes(20)},
                                                        {"doc.txt", test::textBytes(30)}}));
    // The same names as in the engine's table, but "docs" finds nothing because the archive has no
    // entry for the folder.
    expectSelections(dir / "flat.alz",
                     {{{"docs"}, {}}, {{"doc"}, {}}, {{"docs/a.txt"}, {"docs/a.txt"}}, {{}, {}}},
                     dir / "flat");

    // Only docs gets a folder entry, docs/b does not. Selecting "docs" still yields docs/b/c.txt,
    // so one folder entry covers everything below it, at whatever depth.
    test::writeFile(dir / "tree.alz", test::alzArchive({{"docs", {}, true},
                                                        {"docs/a.txt", test::textBytes(10)},
                                                        {"docs/b/c.txt", test::textBytes(20)},
                                                        {"doc.txt", test::textBytes(30)}}));
    expectSelections(dir / "tree.alz",
                     {{{"docs"}, {"docs/a.txt", "docs/b/c.txt"}}, {{"doc"}, {}}, {{"doc.txt"}, {"doc.txt"}}},
                     dir / "tree");

    Reader reader(dir / "tree.alz", "", 0);
    EXPECT_EQ(reader.summary().format, Format::Alz);
    // The folder counts as an entry but adds no bytes: 4 entries, and 10 + 20 + 30 = 60.
    EXPECT_EQ(reader.summary().entryCount, 4u);
    EXPECT_EQ(reader.summary().totalSize, 60u);
    // A name that matches nothing is not an error; the call returns normally with no file written.
    reader.extractEntries({"nothing"}, dir / "alz-dest", {});
    EXPECT_TRUE(fs::is_directory(dir / "alz-dest"));  // unlike the engine, the ALZ reader makes it
}

}  // namespace
}  // namespace kiv::any
