// Editing zip and 7z archives through the engine.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "any/create.h"
#include "any/edit.h"
#include "any/reader.h"
#include "common/errors.h"
#include "engine_presence.h"
#include "fixture_writers.h"
#include "sample_tree.h"
#include "support/expect_error.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "support/tree.h"
#include "tools.h"

namespace kiv::any {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

using test::expectKivError;

// Runs each test once per archive kind, on a fresh unencrypted archive with a.txt, docs and
// empty.txt at its root. The archive lies alone in arc, so that a file left behind by an edit
// shows up in that folder's listing.
class EngineEdit : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        KIV_REQUIRE_ENGINE();
        test::writeSampleTree(dir / "src");
        fs::create_directories(dir / "arc");
        archive = dir / "arc" / GetParam();
        create(archive, {dir / "src" / "a.txt", dir / "src" / "docs", dir / "src" / "empty.txt"}, {}, {});
    }

    // Name -> size, and name -> content for files, through the uniform reader.
    std::map<std::string, bool> names(const std::string& password = "") const {
        std::map<std::string, bool> found;
        const Reader reader(archive, password, 0);
        for (const Entry& entry : reader.entries()) {
            // A map would silently merge two entries of one name, so an edit that leaves the old
            // entry beside the new one is caught here. The bool kept for each name is true for
            // folders.
            EXPECT_FALSE(found.contains(entry.name)) << "twice: " << entry.name;
            found[entry.name] = entry.isDir;
        }
        return found;
    }
    std::map<std::string, Bytes> contents(const std::string& password = "") {
        Reader reader(archive, password, 0);
        // Each call unpacks into a new folder, out-1, out-2 and so on, so files of an earlier
        // extraction cannot stand in for ones that an edit has lost.
        const fs::path out = dir / ("out-" + std::to_string(++extractions_));
        reader.extractAll(out, {});
        return test::readTree(out);
    }
    // Checks the folder as well as the bytes: a refused or canceled edit must not leave a second
    // file beside the archive.
    void expectUntouched(const Bytes& original) const {
        EXPECT_EQ(test::readFile(archive), original);
        EXPECT_EQ(test::listTree(dir / "arc"), std::set<std::string>{archive.filename().string()});
    }
    std::set<std::string> nameSet() const {
        std::set<std::string> set;
        for (const auto& [name, isDir] : names()) {
            set.insert(name);
        }
        return set;
    }

    test::TempDir dir;
    fs::path archive;

  private:
    int extractions_ = 0;
};

const std::set<std::string> kSampleNames = {"a.txt",           "docs",     "docs/b.bin", "docs/deep",
                                            "docs/deep/c.txt", "empty.txt"};

TEST_P(EngineEdit, RemovesEntriesWithEverythingBelowThem) {
    removeEntries(archive, "", {"docs/deep", "a.txt"}, {});
    EXPECT_EQ(nameSet(), (std::set<std::string>{"docs", "docs/b.bin", "empty.txt"}));
    EXPECT_EQ(contents().at("docs/b.bin"), test::readFile(dir / "src" / "docs" / "b.bin"));
    test::runTool(dir / "arc", {"7z", "t", GetParam()});
    EXPECT_EQ(test::listTree(dir / "arc"), std::set<std::string>{GetParam()});
}

TEST_P(EngineEdit, RemovingNamesThatMatchNothingLeavesTheFileAlone) {
    const Bytes original = test::readFile(archive);
    const auto before = fs::last_write_time(archive);
    // doc and docs/deep/c are the beginnings of real names, yet must match nothing: a name selects
    // an entry only as a whole or up to a slash.
    removeEntries(archive, "", {"doc", "docs/deep/c", "nothing"}, {});
    expectUntouched(original);
    // Rewriting the archive with identical bytes would pass the check above; the unchanged time
    // shows that it was not written at all.
    EXPECT_EQ(fs::last_write_time(archive), before);
}

TEST_P(EngineEdit, RenamesFilesAndFolders) {
    // papers gets no entry of its own: the first rename yields only papers/2024 and what lies
    // below it, and the second puts a.txt under papers all the same.
    renameEntry(archive, "", "docs", "papers/2024", {});
    renameEntry(archive, "", "a.txt", "papers/a.txt", {});
    EXPECT_EQ(nameSet(),
              (std::set<std::string>{"empty.txt", "papers/2024", "papers/2024/b.bin", "papers/2024/deep",
                                     "papers/2024/deep/c.txt", "papers/a.txt"}));
    EXPECT_EQ(contents().at("papers/2024/deep/c.txt"), test::textBytes(20));
    test::runTool(dir / "arc", {"7z", "t", GetParam()});
}

TEST_P(EngineEdit, RenameOfAMissingOrOntoAnExistingNameIsRefused) {
    const Bytes original = test::readFile(archive);
    // Covers a missing name, a mere beginning of one (doc), and targets taken by a file or by a
    // folder. The cases share one archive, so each refusal must leave it intact for the next.
    const std::pair<std::pair<const char*, const char*>, std::string> cases[] = {
        {{"nothing", "x"}, "entry not found: nothing"},
        {{"doc", "x"}, "entry not found: doc"},
        {{"a.txt", "empty.txt"}, "entry already exists: empty.txt"},
        {{"a.txt", "docs"}, "entry already exists: docs"},
        {{"docs/deep", "docs/b.bin"}, "entry already exists: docs/b.bin"},
        {{"empty.txt", "docs/deep/c.txt"}, "entry already exists: docs/deep/c.txt"},
    };
    for (const auto& [rename, message] : cases) {
        SCOPED_TRACE(message);
        expectKivError([&] { renameEntry(archive, "", rename.first, rename.second, {}); }, message);
        expectUntouched(original);
    }
}

TEST_P(EngineEdit, AddingAFileOfATakenNameReplacesThatEntry) {
    test::writeFile(dir / "new" / "a.txt", std::string("replaced"));
    test::writeFile(dir / "new" / "deep" / "c.txt", std::string("deeper"));
    addFiles(archive, "", {dir / "new" / "a.txt"}, "", {});
    // The new name is the target folder, the last part of the added path, then what lies below it:
    // new/deep added to docs becomes docs/deep/c.txt and replaces that file inside the existing
    // folder.
    addFiles(archive, "", {dir / "new" / "deep"}, "docs", {});
    EXPECT_EQ(nameSet(), kSampleNames);  // names() also fails on any name listed twice
    const std::map<std::string, Bytes> files = contents();
    EXPECT_EQ(files.at("a.txt"), Bytes({'r', 'e', 'p', 'l', 'a', 'c', 'e', 'd'}));
    EXPECT_EQ(files.at("docs/deep/c.txt"), Bytes({'d', 'e', 'e', 'p', 'e', 'r'}));
    EXPECT_EQ(files.at("docs/b.bin"), test::readFile(dir / "src" / "docs" / "b.bin"));
}

TEST_P(EngineEdit, AFolderIsNotReplacedByAFile) {
    const Bytes original = test::readFile(archive);
    // docs and docs/deep have entries below them, which a file of the same name could not hold.
    // The second case clashes through the target folder: deep added to docs gives docs/deep.
    test::writeFile(dir / "new" / "docs", std::string("a file"));
    test::writeFile(dir / "new" / "x" / "deep", std::string("a file"));
    expectKivError([&] { addFiles(archive, "", {dir / "new" / "docs"}, "", {}); },
                   "cannot replace a folder with a file: docs");
    expectKivError([&] { addFiles(archive, "", {dir / "new" / "x" / "deep"}, "docs", {}); },
                   "cannot replace a folder with a file: docs/deep");
    expectUntouched(original);
}

TEST_P(EngineEdit, AnAddedFolderBringsItsFilesBelowTheTargetFolder) {
    test::writeFile(dir / "data" / "pics" / "p.bin", test::randomBytes(3000));
    test::writeFile(dir / "data" / "pics" / "sub" / "q.txt", test::textBytes(50));
    fs::create_directories(dir / "data" / "pics" / "hollow");
    addFiles(archive, "", {dir / "data" / "pics"}, "img", {});
    std::set<std::string> expected = kSampleNames;
    // Only files are added: the empty folder hollow is left out, and img, img/pics and
    // img/pics/sub get no entries, whereas create does store folders.
    expected.insert({"img/pics/p.bin", "img/pics/sub/q.txt"});
    EXPECT_EQ(nameSet(), expected);
    EXPECT_EQ(contents().at("img/pics/sub/q.txt"), test::textBytes(50));
}

TEST_P(EngineEdit, MakesOneEmptyFolderOfTheWholeName) {
    makeDir(archive, "", "x/y/z", {});
    const std::map<std::string, bool> found = names();
    // Stops here if the entry is missing, since at() below would throw. The parent x/y exists
    // merely as part of the name.
    ASSERT_TRUE(found.contains("x/y/z"));
    EXPECT_TRUE(found.at("x/y/z"));
    EXPECT_FALSE(found.contains("x/y"));
    test::runTool(dir / "arc", {"7z", "t", GetParam()});
}

TEST_P(EngineEdit, ACancelLeavesTheArchiveByteForByte) {
    test::writeFile(dir / "new" / "big.bin", test::randomBytes(500000, 3));
    const Bytes original = test::readFile(archive);
    // Throws at the first progress report, so each edit has to report at least once, even makeDir,
    // which adds no file data; otherwise it would finish and change the archive.
    const ProgressFn cancel = [](std::uint64_t, std::uint64_t) { throw Canceled(); };
    const std::pair<const char*, std::function<void()>> edits[] = {
        {"add", [&] { addFiles(archive, "", {dir / "new" / "big.bin"}, "", cancel); }},
        {"remove", [&] { removeEntries(archive, "", {"a.txt"}, cancel); }},
        {"rename", [&] { renameEntry(archive, "", "docs", "x", cancel); }},
        {"make folder", [&] { makeDir(archive, "", "x", cancel); }},
    };
    for (const auto& [label, edit] : edits) {
        SCOPED_TRACE(label);
        EXPECT_THROW(edit(), Canceled);
        expectUntouched(original);
    }
}

// Cutting the first two characters turns a.zip and a.7z into zip and 7z: GoogleTest allows only
// letters, digits and underscores in these names, so the dot has to go.
INSTANTIATE_TEST_SUITE_P(ZipAnd7z, EngineEdit, ::testing::Values("a.zip", "a.7z"),
                         [](const auto& tested) { return std::string(tested.param).substr(2); });

class EngineEditSpecial : public ::testing::Test {
  protected:
    void SetUp() override { KIV_REQUIRE_ENGINE(); }
    test::TempDir dir;
};

TEST_F(EngineEditSpecial, RenamingAFolderWithoutAnItemOfItsOwnRenamesWhatIsBelowIt) {
    const fs::path archive = dir / "a.zip";
    // The zip holds three files and no entry for a itself, so the rename must work on the names
    // that begin with a/. ab/c shares only the letter and must stay.
    test::writeFile(archive, test::zipArchive({{"a/x", test::textBytes(3)},
                                               {"a/y/z", test::textBytes(4)},
                                               {"ab/c", test::textBytes(5)}}));
    renameEntry(archive, "", "a", "b", {});
    std::set<std::string> found;
    const Reader reader(archive, "", 0);
    for (const Entry& entry : reader.entries()) {
        found.insert(entry.name);
    }
    EXPECT_EQ(found, (std::set<std::string>{"b/x", "b/y/z", "ab/c"}));
}

TEST_F(EngineEditSpecial, A7zWithEncryptedNamesKeepsThemEncrypted) {
    test::writeSampleTree(dir / "src");
    test::writeFile(dir / "new.txt", std::string("new"));
    CreateOptions options;
    options.password = "Secret1";
    options.hideNames = true;
    const fs::path archive = dir / "h.7z";
    create(archive, {dir / "src"}, options, {});
    const Bytes original = test::readFile(archive);
    // With the names encrypted, even finding out which entries exist takes the password, so both
    // edits must fail and leave the bytes as they were.
    EXPECT_THROW(removeEntries(archive, "", {"src/a.txt"}, {}), BadPassword);
    EXPECT_THROW(addFiles(archive, "Wrong", {dir / "new.txt"}, "", {}), BadPassword);
    EXPECT_EQ(test::readFile(archive), original);

    // The edits build on one another, and the attempt to open without a password comes after the
    // last, so the encryption has to survive all three.
    addFiles(archive, "Secret1", {dir / "new.txt"}, "src", {});
    renameEntry(archive, "Secret1", "src/docs", "src/papers", {});
    removeEntries(archive, "Secret1", {"src/a.txt"}, {});
    EXPECT_THROW(Reader(archive, "", 0), BadPassword);
    std::set<std::string> found;
    const Reader reader(archive, "Secret1", 0);
    for (const Entry& entry : reader.entries()) {
        found.insert(entry.name);
    }
    EXPECT_TRUE(found.contains("src/new.txt"));
    EXPECT_TRUE(found.contains("src/papers/deep/c.txt"));
    EXPECT_FALSE(found.contains("src/a.txt"));
    EXPECT_TRUE(reader.summary().encrypted);
}

TEST_F(EngineEditSpecial, FilesAddedToAZipWithAPasswordBeyondAsciiAreRefused) {
    test::writeSampleTree(dir / "src");
    const fs::path archive = dir / "a.zip";
    create(archive, {dir / "src" / "a.txt"}, {}, {});
    const Bytes original = test::readFile(archive);
    // The archive itself has no password: the refusal concerns the one given for the new file, in
    // the same words as for create. It comes even though empty.txt has no content to encrypt.
    expectKivError(
        [&] { addFiles(archive, "\xEB\xB9\x84\xEB\xB0\x80", {dir / "src" / "empty.txt"}, "", {}); },
        "a zip password can hold only ASCII letters, digits, blanks and symbols (use .7z or .kiv)");
    EXPECT_EQ(test::readFile(archive), original);
}

TEST_F(EngineEditSpecial, KindsTheEngineCannotChangeAreRefused) {
    test::writeSampleTree(dir / "src");
    // create does not write tar, so the archive comes from the tar tool, which runs inside src and
    // writes one level up into dir.
    test::runTool(dir / "src", {"tar", "-cf", "../t.tar", "a.txt", "docs"});
    const fs::path archive = dir / "t.tar";
    const Bytes original = test::readFile(archive);
    const std::string refused = "this format cannot be modified (kiv/zip/7z only)";
    expectKivError([&] { addFiles(archive, "", {dir / "src" / "empty.txt"}, "", {}); }, refused);
    expectKivError([&] { renameEntry(archive, "", "a.txt", "b.txt", {}); }, refused);
    expectKivError([&] { makeDir(archive, "", "x", {}); }, refused);
    // a.txt is in the archive, so this removal is refused, whereas the one below is let through:
    // an unsupported kind matters only once a name has matched.
    expectKivError([&] { removeEntries(archive, "", {"a.txt"}, {}); }, refused);
    // Names that select nothing change nothing, whatever the kind.
    removeEntries(archive, "", {"nothing"}, {});
    EXPECT_EQ(test::readFile(archive), original);
}

}  // namespace
}  // namespace kiv::any
