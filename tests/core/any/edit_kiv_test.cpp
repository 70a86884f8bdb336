// Editing .kiv archives: extracted into a staging folder, changed there, written anew. Needs no
// engine, so it runs everywhere.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "any/edit.h"
#include "common/errors.h"
#include "common/exclusive_files.h"
#include "kiv/reader.h"
#include "kiv/writer.h"
#include "sample_tree.h"
#include "support/expect_error.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "support/tree.h"

namespace kiv::any {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

using test::expectKivError;

// Each test gets its own temporary directory with separate parts: "src" holds the inputs, "arc"
// the archives and "work" the extractions, so listing "arc" shows whatever an edit leaves beside
// the archive. The helpers names(), contents() and expectUntouched() act on the member archive. A
// test that builds another archive must point archive at it before calling them.
class KivEdit : public ::testing::Test {
  protected:
    void SetUp() override {
        test::writeSampleTree(dir / "src");
        // The three top-level items are passed instead of "src" itself, so stored names start at
        // "a.txt" and "docs". Tests that pass the whole folder get names such as "src/a.txt".
        archive = write({dir / "src" / "a.txt", dir / "src" / "docs", dir / "src" / "empty.txt"}, options());
        fs::create_directories(dir / "work");
    }

    static WriteOptions options() {
        WriteOptions write;
        write.blockSize = 65536;
        return write;
    }

    // Returns the path without assigning archive, which stays the caller's job. For a split
    // archive the returned path is not the first volume's name, so the split test builds that name
    // itself.
    fs::path write(const std::vector<fs::path>& inputs, const WriteOptions& write,
                   const std::string& name = "a.kiv") {
        fs::create_directories(dir / "arc");
        kiv::create(dir / "arc" / name, inputs, write, {});
        return dir / "arc" / name;
    }

    std::set<std::string> names(const std::string& password = "") const {
        std::set<std::string> found;
        // A new reader on every call sees the archive as it is on disk after the edit. The result
        // is a set, so an entry listed twice would not show up here.
        const Reader reader(archive, ReadOptions{password, 0, 0, 0});
        for (const Entry& entry : reader.entries()) {
            found.insert(entry.name);
        }
        return found;
    }

    std::map<std::string, Bytes> contents(const std::string& password = "") {
        // The counter gives each call its own folder ("out-1", "out-2"), so a file that an edit
        // removed cannot linger from an earlier extraction and pass as content.
        const fs::path out = dir / "work" / ("out-" + std::to_string(++extractions_));
        Reader(archive, ReadOptions{password, 0, 0, 0}).extractAll(out, {});
        return test::readTree(out);
    }

    // The archive's folder holds nothing but what was there before.
    void expectUntouched(const Bytes& original) const {
        // Equal bytes prove that the archive was not rewritten with other content, and the listing
        // catches a temporary file left beside it. The listing allows one name only, so this works
        // only while archive is the sole file in "arc".
        EXPECT_EQ(test::readFile(archive), original);
        EXPECT_EQ(test::listTree(dir / "arc"), std::set<std::string>{archive.filename().string()});
    }

    test::TempDir dir;
    fs::path archive;

  private:
    int extractions_ = 0;
};

// Folders count as entries here, which makes six. Tests that archive the whole "src" folder have
// one more, for "src" itself.
const std::set<std::string> kSampleNames = {"a.txt",           "docs",     "docs/b.bin", "docs/deep",
                                            "docs/deep/c.txt", "empty.txt"};

TEST_F(KivEdit, RemovesEntriesWithEverythingBelowThem) {
    // "docs/deep" takes "docs/deep/c.txt" with it, so two names remove three of the six entries
    // and three remain.
    removeEntries(archive, "", {"docs/deep", "empty.txt"}, {});
    EXPECT_EQ(names(), (std::set<std::string>{"a.txt", "docs", "docs/b.bin"}));
    EXPECT_EQ(contents()["docs/b.bin"], test::readFile(dir / "src" / "docs" / "b.bin"));
    EXPECT_EQ(test::listTree(dir / "arc"), std::set<std::string>{"a.kiv"});
}

TEST_F(KivEdit, RemovingEverythingIsRefusedAndLeavesTheArchive) {
    const Bytes original = test::readFile(archive);
    expectKivError(
        [&] {
            // Three names are enough to select all six entries, because "docs" covers the three
            // below it.
            removeEntries(archive, "", {"a.txt", "docs", "empty.txt"}, {});
        },
        "cannot remove every entry (delete the archive instead)");
    expectUntouched(original);
}

TEST_F(KivEdit, RemovingANameThatMatchesNothingWritesTheSameContentAnew) {
    // Taken before the edit, because the old content can't be read back later. Contents are
    // compared and not archive bytes, since the file is written anew even when no name matches.
    const std::map<std::string, Bytes> before = contents();
    removeEntries(archive, "", {"nothing/here"}, {});
    EXPECT_EQ(names(), kSampleNames);
    EXPECT_EQ(contents(), before);
}

TEST_F(KivEdit, RenamesAFolderWithEverythingBelowIt) {
    // "papers" does not exist yet, so the rename has to create it as an entry of its own. That
    // gives seven names where there were six.
    renameEntry(archive, "", "docs", "papers/2024", {});
    EXPECT_EQ(names(),
              (std::set<std::string>{"a.txt", "empty.txt", "papers", "papers/2024", "papers/2024/b.bin",
                                     "papers/2024/deep", "papers/2024/deep/c.txt"}));
    EXPECT_EQ(contents()["papers/2024/deep/c.txt"], test::textBytes(20));
}

TEST_F(KivEdit, RenameOfAMissingOrOntoAnExistingNameIsRefused) {
    const Bytes original = test::readFile(archive);
    // Each case is the old name, the new name and the expected message. A missing source is
    // reported by its old name, a taken target by its new one. In the fourth case the target is
    // the source's own parent folder.
    const std::pair<std::pair<const char*, const char*>, std::string> cases[] = {
        {{"nothing", "x"}, "entry not found: nothing"},
        {{"a.txt", "empty.txt"}, "entry already exists: empty.txt"},
        {{"a.txt", "docs"}, "entry already exists: docs"},
        {{"docs/deep", "docs"}, "entry already exists: docs"},
        {{"empty.txt", "docs/deep/c.txt"}, "entry already exists: docs/deep/c.txt"},
    };
    for (const auto& [rename, message] : cases) {
        SCOPED_TRACE(message);
        expectKivError([&] { renameEntry(archive, "", rename.first, rename.second, {}); }, message);
        // Checked after each case, since all of them share one archive and the next one relies on
        // it being unchanged.
        expectUntouched(original);
    }
}

TEST_F(KivEdit, AddingReplacesAnEntryOfTheSameNameAndCopiesWholeTrees) {
    test::writeFile(dir / "new" / "a.txt", std::string("replaced"));
    test::writeFile(dir / "new" / "pics" / "p.bin", test::randomBytes(3000));
    fs::create_directories(dir / "new" / "pics" / "hollow");
    // An empty target folder means the archive's root, so this file lands on the existing "a.txt".
    // The next call puts the folder "pics" below "img" under its own name, giving
    // "img/pics/p.bin".
    addFiles(archive, "", {dir / "new" / "a.txt"}, "", {});
    addFiles(archive, "", {dir / "new" / "pics"}, "img", {});
    std::set<std::string> expected = kSampleNames;
    // Four names are new: the target folder, the added folder, its file and its empty subfolder.
    // "a.txt" was replaced, so it adds no name.
    expected.insert({"img", "img/pics", "img/pics/p.bin", "img/pics/hollow"});
    EXPECT_EQ(names(), expected);
    const std::map<std::string, Bytes> files = contents();
    EXPECT_EQ(files.at("a.txt"), Bytes({'r', 'e', 'p', 'l', 'a', 'c', 'e', 'd'}));
    // This relies on randomBytes giving the same bytes for the same size on every call.
    EXPECT_EQ(files.at("img/pics/p.bin"), test::randomBytes(3000));
}

TEST_F(KivEdit, AFolderIsNotReplacedByAFile) {
    const Bytes original = test::readFile(archive);
    test::writeFile(dir / "new" / "docs", std::string("a file"));
    // Added into "docs", this file would take the name "docs/deep", which is a folder in the
    // archive. The other file collides at the root, so both levels are covered.
    test::writeFile(dir / "new" / "tree" / "deep", std::string("a file"));
    expectKivError([&] { addFiles(archive, "", {dir / "new" / "docs"}, "", {}); },
                   "cannot replace a folder with a file: docs");
    expectKivError([&] { addFiles(archive, "", {dir / "new" / "tree" / "deep"}, "docs", {}); },
                   "cannot replace a folder with a file: docs/deep");
    expectUntouched(original);
}

TEST_F(KivEdit, MakesEmptyFoldersSeveralLevelsDeep) {
    makeDir(archive, "", "x/y/z", {});
    std::set<std::string> expected = kSampleNames;
    expected.insert({"x", "x/y", "x/y/z"});
    EXPECT_EQ(names(), expected);
}

TEST_F(KivEdit, AnXzArchiveKeepsItsCodecAndBlockSize) {
    WriteOptions xz = options();
    xz.codec = 2;
    xz.level = 9;
    // Twice the block size the fixture uses, so an edit that fell back to another size would show
    // in the reader's info.
    xz.blockSize = 131072;
    archive = write({dir / "src"}, xz, "x.kiv");
    removeEntries(archive, "", {"src/empty.txt"}, {});
    const Reader reader(archive, ReadOptions{});
    EXPECT_EQ(reader.info().codec, 2);
    EXPECT_EQ(reader.info().blockSize, 131072u);
    // The whole folder gives seven entries, "src" and the six below it. Removing one leaves six,
    // the size of kSampleNames.
    EXPECT_EQ(reader.entries().size(), kSampleNames.size());
}

TEST_F(KivEdit, EncryptedNamesStayEncrypted) {
    WriteOptions sealed = options();
    sealed.password = "Secret1";
    sealed.encryptIndex = true;
    archive = write({dir / "src"}, sealed, "s.kiv");
    const Bytes original = test::readFile(archive);
    // A wrong password must fail before anything is written, which the byte comparison on the next
    // line confirms.
    EXPECT_THROW(makeDir(archive, "Wrong", "new", {}), BadPassword);
    EXPECT_EQ(test::readFile(archive), original);
    makeDir(archive, "Secret1", "new", {});
    // If the edit had written the index in the clear, opening without a password would succeed
    // here.
    EXPECT_THROW(Reader(archive, ReadOptions{}), KivError);
    const Reader reader(archive, ReadOptions{"Secret1", 0, 0, 0});
    EXPECT_TRUE(reader.info().encryptIndex);
    EXPECT_TRUE(names("Secret1").contains("new"));
}

TEST_F(KivEdit, ASplitArchiveIsRefusedBeforeAnythingIsExtracted) {
    WriteOptions split = options();
    split.codec = 0;
    split.volumeSize = 65536;
    write({dir / "src"}, split, "v.kiv");
    // The first volume is the path a user would open, so the edit has to recognize a split archive
    // from it.
    archive = dir / "arc" / "v.kiv.001";
    const std::set<std::string> volumes = test::listTree(dir / "arc");
    // "arc" also holds the fixture's "a.kiv", so three files mean at least two volumes.
    ASSERT_GE(volumes.size(), 3u);
    int reports = 0;
    expectKivError(
        [&] { removeEntries(archive, "", {"src/a.txt"}, [&](std::uint64_t, std::uint64_t) { ++reports; }); },
        "split .kiv archives cannot be modified");
    // Extraction reports progress, so a count of zero shows that the refusal came first.
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(test::listTree(dir / "arc"), volumes);
}

TEST_F(KivEdit, ACancelAtAnyPointLeavesTheArchiveByteForByte) {
    // Keeps the old fixed name of the new archive taken: it is the user's file, never touched.
    test::writeFile(dir / "arc" / "a.kiv.tmp", std::string("mine"));
    const Bytes original = test::readFile(archive);
    int calls = 0;
    // This first edit only counts the progress calls. The loop below then cancels at call 1, 2 and
    // so on up to that count, covering both extraction and writing.
    removeEntries(archive, "", {"empty.txt"}, [&](std::uint64_t, std::uint64_t) { ++calls; });
    ASSERT_GE(calls, 4);  // extraction and re-creation, several blocks each
    EXPECT_EQ(test::readFile(dir / "arc" / "a.kiv.tmp"), Bytes({'m', 'i', 'n', 'e'}));
    const Bytes edited = test::readFile(archive);
    for (int stopAt = 1; stopAt <= calls; ++stopAt) {
        SCOPED_TRACE(stopAt);
        int call = 0;
        // Removing "a.txt" must report at least as often as the counted edit did. Otherwise the
        // last rounds would finish without a cancel and fail here.
        EXPECT_THROW(removeEntries(archive, "", {"a.txt"},
                                   [&](std::uint64_t, std::uint64_t) {
                                       if (++call == stopAt) {
                                           throw Canceled();
                                       }
                                   }),
                     Canceled);
        EXPECT_EQ(test::readFile(archive), edited);
        EXPECT_EQ(test::listTree(dir / "arc"), (std::set<std::string>{"a.kiv", "a.kiv.tmp"}));
    }
    EXPECT_NE(edited, original);
}

TEST_F(KivEdit, TheStagingFolderIsNewPrivateAndGoneAfterwards) {
    // A folder under the name that a fixed scheme would pick, made by someone else beforehand.
    const fs::path planted =
        fs::temp_directory_path() / ("kivrel-edit-" + std::to_string(currentProcessId()) + "-a");
    test::writeFile(planted / "planted.txt", std::string("not yours"));
    const auto stagingFolders = [] {
        std::set<fs::path> found;
        const std::string prefix = "kivrel-edit-" + std::to_string(currentProcessId()) + "-a";
        for (const auto& entry : fs::directory_iterator(fs::temp_directory_path())) {
            if (entry.path().filename().string().starts_with(prefix)) {
                found.insert(entry.path());
            }
        }
        return found;
    };
    std::set<fs::path> seen;
    // The folder is gone once the edit returns, so the progress callback is the place to observe
    // it.
    removeEntries(archive, "", {"empty.txt"}, [&](std::uint64_t, std::uint64_t) {
        for (const fs::path& folder : stagingFolders()) {
            if (folder != planted) {
                seen.insert(folder);
#ifndef _WIN32
                EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
#endif
            }
        }
    });
    // Many callbacks may see the folder, but the set keeps one path for each distinct folder, so
    // one edit must use exactly one.
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(stagingFolders(), std::set<fs::path>{planted});
    EXPECT_EQ(test::readFile(planted / "planted.txt").size(), 9u);
    EXPECT_FALSE(names().contains("planted.txt"));
    // The planted folder lies in the system's temporary directory, outside the fixture's own, so
    // it has to be removed by hand.
    fs::remove_all(planted);
}

}  // namespace
}  // namespace kiv::any
