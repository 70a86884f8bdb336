// Editing in place, the same cases over every kind that can be edited: .kiv (extracted into a
// staging folder and written anew; needs no engine) and zip and 7z (changed by the engine). Where
// the kinds really differ, the kind's row in the table says how.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "any/create.h"
#include "any/edit.h"
#include "any/reader.h"
#include "common/errors.h"
#include "common/exclusive_files.h"
#include "engine_presence.h"
#include "fixture_writers.h"
#include "kiv/reader.h"
#include "kiv/writer.h"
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

// One row describes how an archive kind behaves, and the shared tests choose their expectations
// from its fields instead of comparing names. The rows are filled by position, so a field added in
// the middle shifts every value after it in kKiv and kKinds.
struct EditedKind {
    // Also used as the suffix of the generated test names, so it must be unique among the rows and
    // hold only characters that GoogleTest accepts there.
    const char* name;  // the archive's extension
    // Changed by the engine: needs it, and `7z t` checks every edited archive.
    bool engine;
    // A .kiv archive is written anew from its staging folder, where every folder is an entry: the
    // parents that a rename or a new folder needs, and the folders (empty ones too) that an added
    // folder brings. The engine stores only the items it is given.
    bool foldersAreEntries;
    // Names that select nothing: the engine leaves the file alone; a .kiv archive is still written
    // anew, with the same content.
    bool untouchedWhenNothingIsSelected;
    // Removing every entry: refused with this message; null = the archive is left with no entries.
    const char* removingEverything;
    // Added files encrypted with a password beyond ASCII: refused with this message (zip's
    // traditional encryption); null = taken.
    const char* passwordBeyondAscii;
    // Names can be hidden behind the password: the .kiv directory or the 7z headers are encrypted.
    bool hidesNames;
    // Opening hidden names without the password: the engine takes it for a wrong one, .kiv asks
    // for it.
    bool missingPasswordLooksWrong;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EditedKind. Without it, failures would print the parameter as raw bytes.
void PrintTo(const EditedKind& kind, std::ostream* out) {
    *out << kind.name;
}

// A named object and not just a row, because the KivEdit fixture below passes it to EditFixture,
// which keeps a reference to it.
const EditedKind kKiv{"kiv",   false, true, false, "cannot remove every entry (delete the archive instead)",
                      nullptr, true,  false};
// kKiv is copied in as the first row, so it must be defined above this table. Every row added here
// runs through all the EditEveryKind tests.
const EditedKind kKinds[] = {
    kKiv,
    {"zip", true, false, true, nullptr,
     "a zip password can hold only ASCII letters, digits, blanks and symbols (use .7z or .kiv)", false,
     false},
    {"7z", true, false, true, nullptr, nullptr, true, true},
};

// All three kinds start with these six names, folders included. They differ only in the folders
// that edits add later, as foldersAreEntries says.
const std::set<std::string> kSampleNames = {"a.txt",           "docs",     "docs/b.bin", "docs/deep",
                                            "docs/deep/c.txt", "empty.txt"};

// The archive a.<kind> of a.txt, docs and empty.txt, in blocks small enough that a .kiv edit
// reports several times.
class EditFixture : public ::testing::Test {
  protected:
    // Only a reference is kept, so the row must outlive the fixture. Both callers satisfy this:
    // one passes the static kKiv, the other the parameter that GoogleTest holds for the running
    // test.
    explicit EditFixture(const EditedKind& kind) : kind_(kind) {}

    void SetUp() override {
        // Only kinds changed by the engine ask for it, so the .kiv row still runs on a machine
        // without one. The check comes before any file is made.
        if (kind_.engine) {
            KIV_REQUIRE_ENGINE();
        }
        test::writeSampleTree(dir / "src");
        fs::create_directories(dir / "arc");
        fs::create_directories(dir / "work");
        archive = dir / "arc" / (std::string("a.") + kind_.name);
        makeArchive();
    }

    // Puts the archive back to its starting state, both in SetUp and between the cases of a test
    // that really changes it. Removing a file that does not exist is no error, so the first call
    // works too.
    void makeArchive() {
        fs::remove(archive);
        create(archive, {dir / "src" / "a.txt", dir / "src" / "docs", dir / "src" / "empty.txt"},
               smallBlocks(), {});
    }

    static CreateOptions smallBlocks() {
        CreateOptions options;
        // 64 KiB blocks make a .kiv edit report progress several times even for the small sample
        // tree. The test that cancels at every point needs at least four reports.
        options.blockSize = 65536;
        return options;
    }

    // Name -> whether it is a folder, through the uniform reader; a name listed twice fails.
    std::map<std::string, bool> names(const std::string& password = "") const {
        std::map<std::string, bool> found;
        const Reader reader(archive, password, 0);
        for (const Entry& entry : reader.entries()) {
            // A duplicate is recorded as a failure and the loop goes on, so the map still comes
            // back complete. A map alone would silently merge the two entries.
            EXPECT_FALSE(found.contains(entry.name)) << "twice: " << entry.name;
            found[entry.name] = entry.isDir;
        }
        return found;
    }
    // Drops the folder flag for tests that compare names only. It goes through names(), so the
    // check for duplicates still applies.
    std::set<std::string> nameSet(const std::string& password = "") const {
        std::set<std::string> set;
        for (const auto& [name, isDir] : names(password)) {
            set.insert(name);
        }
        return set;
    }
    std::map<std::string, Bytes> contents(const std::string& password = "") {
        Reader reader(archive, password, 0);
        // A new folder for each extraction keeps files of an earlier one out of the result, which
        // matters when a test compares contents before and after an edit.
        const fs::path out = dir / "work" / ("out-" + std::to_string(++extractions_));
        reader.extractAll(out, {});
        return test::readTree(out);
    }

    // The archive's folder holds nothing but what was there before.
    void expectUntouched(const Bytes& original) const {
        EXPECT_EQ(test::readFile(archive), original);
        // The folder may hold the archive and nothing else, so a test that puts a second file
        // there has to compare the bytes and the listing itself.
        EXPECT_EQ(test::listTree(archive.parent_path()), std::set<std::string>{archive.filename().string()});
    }
    // The engine's own test of an archive it changed.
    void expectSound(const std::string& password = "") const {
        if (kind_.engine) {
            // Runs inside the archive's folder, so the bare file name is enough. This has a
            // separate program judge the edited file, in addition to the reader used by names()
            // and contents().
            test::runTool(archive.parent_path(), {"7z", "t", "-p" + password, archive.filename().string()});
        }
    }

    const EditedKind& kind_;
    test::TempDir dir;
    fs::path archive;

  private:
    int extractions_ = 0;
};

class EditEveryKind : public EditFixture, public ::testing::WithParamInterface<EditedKind> {
  protected:
    // GetParam() is static, so it can be called here although the EditFixture base is built before
    // the parameter interface.
    EditEveryKind() : EditFixture(GetParam()) {}
};

TEST_P(EditEveryKind, RemovesEntriesWithEverythingBelowThem) {
    // Each case is the names to remove and the names that must be left. Both remove three of the
    // six entries, since "docs/deep" takes its file along. They differ in the second name,
    // "empty.txt" or "a.txt".
    const std::pair<std::vector<std::string>, std::set<std::string>> cases[] = {
        {{"docs/deep", "empty.txt"}, {"a.txt", "docs", "docs/b.bin"}},
        {{"docs/deep", "a.txt"}, {"docs", "docs/b.bin", "empty.txt"}},
    };
    for (const auto& [removed, left] : cases) {
        SCOPED_TRACE(removed.back());
        // The first case removes "empty.txt", which the second expects to find, so each case needs
        // a fresh archive.
        makeArchive();
        removeEntries(archive, "", removed, {});
        EXPECT_EQ(nameSet(), left);
        // at() throws when the file is missing, so a lost entry can't pass as empty content.
        EXPECT_EQ(contents().at("docs/b.bin"), test::readFile(dir / "src" / "docs" / "b.bin"));
        expectSound();
        EXPECT_EQ(test::listTree(dir / "arc"), std::set<std::string>{archive.filename().string()});
    }
}

TEST_P(EditEveryKind, RemovingEverything) {
    const Bytes original = test::readFile(archive);
    const auto removeAll = [&] { removeEntries(archive, "", {"a.txt", "docs", "empty.txt"}, {}); };
    if (kind_.removingEverything != nullptr) {
        expectKivError(removeAll, kind_.removingEverything);
        expectUntouched(original);
    } else {
        // Where this is allowed, the result must still open as an archive and list nothing.
        removeAll();
        EXPECT_EQ(nameSet(), std::set<std::string>{});
        expectSound();
    }
}

TEST_P(EditEveryKind, RemovingNamesThatMatchNothingKeepsTheContent) {
    const Bytes original = test::readFile(archive);
    // Read before the edit, so that the end of the test can tell a file left alone from one
    // rewritten with identical bytes.
    const auto modified = fs::last_write_time(archive);
    const std::map<std::string, Bytes> before = contents();
    // "doc" and "docs/deep/c" are the beginnings of real names without being names themselves.
    // They must select nothing, so matching has to stop at whole path components: "docs" covers
    // "docs/b.bin", but "doc" does not.
    removeEntries(archive, "", {"doc", "docs/deep/c", "nothing", "nothing/here"}, {});
    EXPECT_EQ(nameSet(), kSampleNames);
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(test::listTree(dir / "arc"), std::set<std::string>{archive.filename().string()});
    if (kind_.untouchedWhenNothingIsSelected) {
        expectUntouched(original);
        EXPECT_EQ(fs::last_write_time(archive), modified);
    }
}

TEST_P(EditEveryKind, RenamesFilesAndFoldersWithEverythingBelowThem) {
    renameEntry(archive, "", "docs", "papers/2024", {});
    std::set<std::string> expected = {"a.txt",
                                      "empty.txt",
                                      "papers/2024",
                                      "papers/2024/b.bin",
                                      "papers/2024/deep",
                                      "papers/2024/deep/c.txt"};
    if (kind_.foldersAreEntries) {
        // A .kiv archive gets an entry for the new parent folder. In the other kinds "papers"
        // exists only as part of longer names.
        expected.insert("papers");
    }
    EXPECT_EQ(nameSet(), expected);
    EXPECT_EQ(contents().at("papers/2024/deep/c.txt"), test::textBytes(20));

    // A second rename on the already edited archive, this time a single file moved into the folder
    // that the first one made. No further parent is needed, so one name is swapped for another in
    // every kind.
    renameEntry(archive, "", "a.txt", "papers/a.txt", {});
    expected.erase("a.txt");
    expected.insert("papers/a.txt");
    EXPECT_EQ(nameSet(), expected);
    EXPECT_EQ(contents().at("papers/a.txt"), test::textBytes(1000));
    expectSound();
}

TEST_P(EditEveryKind, RenameOfAMissingOrOntoAnExistingNameIsRefused) {
    const Bytes original = test::readFile(archive);
    // Each case is the old name, the new name and the message. "doc" must not be found merely
    // because "docs" begins with it. The remaining cases hit a taken name: a file, a folder, the
    // source's own parent, a sibling and a file deeper down.
    const std::pair<std::pair<const char*, const char*>, std::string> cases[] = {
        {{"nothing", "x"}, "entry not found: nothing"},
        {{"doc", "x"}, "entry not found: doc"},
        {{"a.txt", "empty.txt"}, "entry already exists: empty.txt"},
        {{"a.txt", "docs"}, "entry already exists: docs"},
        {{"docs/deep", "docs"}, "entry already exists: docs"},
        {{"docs/deep", "docs/b.bin"}, "entry already exists: docs/b.bin"},
        {{"empty.txt", "docs/deep/c.txt"}, "entry already exists: docs/deep/c.txt"},
    };
    for (const auto& [rename, message] : cases) {
        SCOPED_TRACE(message);
        expectKivError([&] { renameEntry(archive, "", rename.first, rename.second, {}); }, message);
        // All seven cases run on the same archive, so each refusal must leave it as it was for the
        // next.
        expectUntouched(original);
    }
}

TEST_P(EditEveryKind, AddingAFileOfATakenNameReplacesThatEntry) {
    test::writeFile(dir / "new" / "a.txt", std::string("replaced"));
    test::writeFile(dir / "new" / "deep" / "c.txt", std::string("deeper"));
    addFiles(archive, "", {dir / "new" / "a.txt"}, "", {});
    // The added folder "deep" lands on the existing "docs/deep" and is merged with it: "c.txt" is
    // replaced, and no name is added or lost.
    addFiles(archive, "", {dir / "new" / "deep"}, "docs", {});
    EXPECT_EQ(nameSet(), kSampleNames);  // names() also fails on any name listed twice
    const std::map<std::string, Bytes> files = contents();
    EXPECT_EQ(files.at("a.txt"), Bytes({'r', 'e', 'p', 'l', 'a', 'c', 'e', 'd'}));
    EXPECT_EQ(files.at("docs/deep/c.txt"), Bytes({'d', 'e', 'e', 'p', 'e', 'r'}));
    // A file beside the merged folder keeps its content, so the edit replaced only what it was
    // given.
    EXPECT_EQ(files.at("docs/b.bin"), test::readFile(dir / "src" / "docs" / "b.bin"));
    expectSound();
}

TEST_P(EditEveryKind, AFolderIsNotReplacedByAFile) {
    const Bytes original = test::readFile(archive);
    test::writeFile(dir / "new" / "docs", std::string("a file"));
    test::writeFile(dir / "new" / "x" / "deep", std::string("a file"));
    expectKivError([&] { addFiles(archive, "", {dir / "new" / "docs"}, "", {}); },
                   "cannot replace a folder with a file: docs");
    // Below "docs" the file would be named "docs/deep", which is a folder in the archive. The
    // first call makes the same collision at the root.
    expectKivError([&] { addFiles(archive, "", {dir / "new" / "x" / "deep"}, "docs", {}); },
                   "cannot replace a folder with a file: docs/deep");
    expectUntouched(original);
}

TEST_P(EditEveryKind, AnAddedFolderBringsItsFilesBelowTheTargetFolder) {
    test::writeFile(dir / "data" / "pics" / "p.bin", test::randomBytes(3000));
    test::writeFile(dir / "data" / "pics" / "sub" / "q.txt", test::textBytes(50));
    fs::create_directories(dir / "data" / "pics" / "hollow");
    addFiles(archive, "", {dir / "data" / "pics"}, "img", {});
    std::set<std::string> expected = kSampleNames;
    // These two files appear in every kind, which makes eight names.
    expected.insert({"img/pics/p.bin", "img/pics/sub/q.txt"});
    if (kind_.foldersAreEntries) {
        // The .kiv archive also lists the four folders, twelve names in all. The empty folder
        // "hollow" appears only there, since no file name in the other kinds mentions it.
        expected.insert({"img", "img/pics", "img/pics/sub", "img/pics/hollow"});
    }
    EXPECT_EQ(nameSet(), expected);
    const std::map<std::string, Bytes> files = contents();
    EXPECT_EQ(files.at("img/pics/sub/q.txt"), test::textBytes(50));
    EXPECT_EQ(files.at("img/pics/p.bin"), test::randomBytes(3000));
    expectSound();
}

TEST_P(EditEveryKind, MakesAnEmptyFolderOfTheWholeName) {
    makeDir(archive, "", "x/y/z", {});
    // Seven entries for the engine's kinds, with "x/y/z" as one item. A .kiv archive adds its two
    // parents and has nine.
    std::map<std::string, bool> expected = {
        {"a.txt", false},           {"docs", true},       {"docs/b.bin", false}, {"docs/deep", true},
        {"docs/deep/c.txt", false}, {"empty.txt", false}, {"x/y/z", true}};
    if (kind_.foldersAreEntries) {
        expected.insert({{"x", true}, {"x/y", true}});
    }
    // Comparing the maps also checks the folder flag, so an empty file named "x/y/z" would fail.
    EXPECT_EQ(names(), expected);
    expectSound();
}

TEST_P(EditEveryKind, ACancelLeavesTheArchiveByteForByte) {
    test::writeFile(dir / "new" / "big.bin", test::randomBytes(500000, 3));
    const Bytes original = test::readFile(archive);
    // Throws on the first report, so every one of the four edits must report progress at least
    // once, making a folder included. An edit that never called back would finish and fail the
    // expectation of Canceled.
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
        // The edits share one archive, and each relies on the one before having left it unchanged.
        expectUntouched(original);
    }
}

TEST_P(EditEveryKind, FilesAddedWithAPasswordBeyondAscii) {
    // Written as escaped bytes, all above 0x7F, so the value does not depend on the encoding of
    // the source file.
    const std::string password = "\xEB\xB9\x84\xEB\xB0\x80";
    test::writeFile(dir / "new" / "n.txt", std::string("new"));
    const Bytes original = test::readFile(archive);
    // The archive was created without a password, so the one given here matters only for the added
    // file.
    const auto add = [&] { addFiles(archive, password, {dir / "new" / "n.txt"}, "", {}); };
    if (kind_.passwordBeyondAscii != nullptr) {
        expectKivError(add, kind_.passwordBeyondAscii);
        // The refusal has to come before the archive is changed.
        EXPECT_EQ(test::readFile(archive), original);
    } else {
        add();
        EXPECT_EQ(contents(password).at("n.txt"), Bytes({'n', 'e', 'w'}));
        expectSound(password);
    }
}

// The last argument names each instance after its kind, so a failure reads "zip" or "7z" instead
// of a row number.
INSTANTIATE_TEST_SUITE_P(EditableKinds, EditEveryKind, ::testing::ValuesIn(kKinds),
                         [](const auto& tested) { return std::string(tested.param.name); });

// The kinds that hide names behind the password keep them hidden through every edit.
class EditHiddenNames : public EditEveryKind {};

// EditHiddenNames derives from EditEveryKind only for its fixture. GoogleTest does not carry the
// base's parameterized tests over, so this is the one that runs for the rows chosen by
// kindsThatHideNames().
TEST_P(EditHiddenNames, HiddenNamesStayHidden) {
    test::writeFile(dir / "new.txt", std::string("new"));
    CreateOptions options;
    options.password = "Secret1";
    options.hideNames = true;
    // A second archive beside the one from SetUp, which stays in "arc". That is why this test
    // compares bytes and does not call expectUntouched(), whose listing would find two files.
    archive = dir / "arc" / (std::string("h.") + kind_.name);
    create(archive, {dir / "src"}, options, {});
    const Bytes original = test::readFile(archive);
    // The two kinds report a missing password differently, so the row decides between the
    // exception type and the exact message. A wrong password gives BadPassword in both.
    const auto expectRefusedWithoutPassword = [&](const std::function<void()>& call) {
        if (kind_.missingPasswordLooksWrong) {
            EXPECT_THROW(call(), BadPassword);
        } else {
            expectKivError(call, "password required for encrypted archive");
        }
    };
    expectRefusedWithoutPassword([&] { removeEntries(archive, "", {"src/a.txt"}, {}); });
    EXPECT_THROW(addFiles(archive, "Wrong", {dir / "new.txt"}, "", {}), BadPassword);
    EXPECT_THROW(makeDir(archive, "Wrong", "new", {}), BadPassword);
    EXPECT_EQ(test::readFile(archive), original);

    // Four edits in a row, each on the result of the one before. Each must write the archive so
    // that the same password opens it again, otherwise the next one fails.
    makeDir(archive, "Secret1", "new", {});
    addFiles(archive, "Secret1", {dir / "new.txt"}, "src", {});
    renameEntry(archive, "Secret1", "src/docs", "src/papers", {});
    removeEntries(archive, "Secret1", {"src/a.txt"}, {});
    // After all four edits the names must still need the password. An edit that wrote them in the
    // clear would let this open.
    expectRefusedWithoutPassword([&] { Reader(archive, "", 0); });
    const Reader reader(archive, "Secret1", 0);
    const std::set<std::string> found = nameSet("Secret1");
    EXPECT_TRUE(found.contains("new"));
    EXPECT_TRUE(found.contains("src/new.txt"));
    // Renaming "src/docs" carries the nested folder along, so the file is found under its new
    // path.
    EXPECT_TRUE(found.contains("src/papers/deep/c.txt"));
    EXPECT_FALSE(found.contains("src/a.txt"));
    EXPECT_TRUE(reader.summary().encrypted);
    if (const ArchiveInfo* info = reader.kivInfo()) {
        EXPECT_TRUE(info->encryptIndex);  // the .kiv reader tells it directly
    }
}

// Filters the table by hidesNames, which currently selects .kiv and 7z. A new row with that flag
// set joins the test without further changes.
std::vector<EditedKind> kindsThatHideNames() {
    std::vector<EditedKind> kinds;
    for (const EditedKind& kind : kKinds) {
        if (kind.hidesNames) {
            kinds.push_back(kind);
        }
    }
    return kinds;
}

INSTANTIATE_TEST_SUITE_P(KindsThatHideNames, EditHiddenNames, ::testing::ValuesIn(kindsThatHideNames()),
                         [](const auto& tested) { return std::string(tested.param.name); });

// What only the staging folder of a .kiv edit has.
class KivEdit : public EditFixture {
  protected:
    KivEdit() : EditFixture(kKiv) {}

    // Calls kiv::create by its full name, because a plain create here means the one in kiv::any.
    // This one takes WriteOptions, where codec, level and volume size can be set. SetUp must have
    // made "arc" first.
    fs::path write(const std::vector<fs::path>& inputs, const WriteOptions& write, const std::string& name) {
        kiv::create(dir / "arc" / name, inputs, write, {});
        return dir / "arc" / name;
    }
};

TEST_F(KivEdit, AnXzArchiveKeepsItsCodecAndBlockSize) {
    WriteOptions xz;
    xz.codec = 2;
    xz.level = 9;
    xz.blockSize = 131072;
    archive = write({dir / "src"}, xz, "x.kiv");
    removeEntries(archive, "", {"src/empty.txt"}, {});
    // The qualified name matters: a plain Reader in this namespace is the uniform one, while
    // info() is used here on the .kiv reader.
    const kiv::Reader reader(archive, ReadOptions{});
    EXPECT_EQ(reader.info().codec, 2);
    EXPECT_EQ(reader.info().blockSize, 131072u);
    // "src" and the six entries below it make seven, and one was removed.
    EXPECT_EQ(reader.entries().size(), kSampleNames.size());
}

TEST_F(KivEdit, ASplitArchiveIsRefusedBeforeAnythingIsExtracted) {
    WriteOptions split;
    split.blockSize = 65536;
    split.codec = 0;
    split.volumeSize = 65536;
    write({dir / "src"}, split, "v.kiv");
    // write() returned "v.kiv", but the edit is given the first volume, so archive is set by hand.
    archive = dir / "arc" / "v.kiv.001";
    const std::set<std::string> volumes = test::listTree(dir / "arc");
    // The listing includes "a.kiv" from SetUp, so at least two of the files are volumes.
    ASSERT_GE(volumes.size(), 3u);
    int reports = 0;
    expectKivError(
        [&] { removeEntries(archive, "", {"src/a.txt"}, [&](std::uint64_t, std::uint64_t) { ++reports; }); },
        "split .kiv archives cannot be modified");
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(test::listTree(dir / "arc"), volumes);
}

TEST_F(KivEdit, ACancelAtAnyPointLeavesTheArchiveByteForByte) {
    // Keeps the old fixed name of the new archive taken: it is the user's file, never touched.
    test::writeFile(dir / "arc" / "a.kiv.tmp", std::string("mine"));
    const Bytes original = test::readFile(archive);
    int calls = 0;
    // Counts the progress calls of one complete edit. The result also serves as the unchanged
    // state that each canceled edit below is compared with.
    removeEntries(archive, "", {"empty.txt"}, [&](std::uint64_t, std::uint64_t) { ++calls; });
    ASSERT_GE(calls, 4);  // extraction and re-creation, several blocks each
    EXPECT_EQ(test::readFile(dir / "arc" / "a.kiv.tmp"), Bytes({'m', 'i', 'n', 'e'}));
    const Bytes edited = test::readFile(archive);
    for (int stopAt = 1; stopAt <= calls; ++stopAt) {
        SCOPED_TRACE(stopAt);
        // Reset in each round, so the cancel comes exactly at the report numbered stopAt: with
        // four calls, at the first, second, third and fourth.
        int call = 0;
        EXPECT_THROW(removeEntries(archive, "", {"a.txt"},
                                   [&](std::uint64_t, std::uint64_t) {
                                       if (++call == stopAt) {
                                           throw Canceled();
                                       }
                                   }),
                     Canceled);
        EXPECT_EQ(test::readFile(archive), edited);
        // Neither a half-written archive nor any other leftover may remain, and the user's own
        // ".tmp" file must still be there.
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
            // Matching by prefix finds the planted folder and also any folder whose name continues
            // after it. The process id keeps other running processes' folders out.
            if (entry.path().filename().string().starts_with(prefix)) {
                found.insert(entry.path());
            }
        }
        return found;
    };
    std::set<fs::path> seen;
    // The staging folder exists only while the edit runs, so it is looked for from inside the
    // progress callback.
    removeEntries(archive, "", {"empty.txt"}, [&](std::uint64_t, std::uint64_t) {
        for (const fs::path& folder : stagingFolders()) {
            if (folder != planted) {
                seen.insert(folder);
#ifndef _WIN32
                // The permissions must equal owner-only access exactly, so a single bit for group
                // or others fails. Windows is left out because its access control does not map
                // onto these bits.
                EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
#endif
            }
        }
    });
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(stagingFolders(), std::set<fs::path>{planted});
    // "not yours" is nine bytes long, so the planted file was neither emptied nor removed.
    EXPECT_EQ(test::readFile(planted / "planted.txt").size(), 9u);
    EXPECT_FALSE(nameSet().contains("planted.txt"));
    // This folder is outside the fixture's temporary directory and would otherwise stay behind.
    fs::remove_all(planted);
}

// What only the engine's kinds have.
class EngineEdit : public ::testing::Test {
  protected:
    // Every test of this fixture needs the engine, so the check has no condition here, unlike in
    // EditFixture.
    void SetUp() override { KIV_REQUIRE_ENGINE(); }
    test::TempDir dir;
};

TEST_F(EngineEdit, RenamingAFolderWithoutAnItemOfItsOwnRenamesWhatIsBelowIt) {
    const fs::path archive = dir / "a.zip";
    // The archive holds three files and no item for "a" or "a/y", so the folder to rename exists
    // only as the start of two names. "ab/c" begins with the same letter but lies in another
    // folder and must keep its name.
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

TEST_F(EngineEdit, KindsThatCannotBeChangedAreRefused) {
    test::writeSampleTree(dir / "src");
    // Runs with "src" as the working directory, so names are stored without that prefix and
    // "../t.tar" lands in the test's own directory.
    test::runTool(dir / "src", {"tar", "-cf", "../t.tar", "a.txt", "docs"});
    const fs::path archive = dir / "t.tar";
    const Bytes original = test::readFile(archive);
    const std::string refused = "this format cannot be modified (kiv/zip/7z only)";
    expectKivError([&] { addFiles(archive, "", {dir / "src" / "empty.txt"}, "", {}); }, refused);
    expectKivError([&] { renameEntry(archive, "", "a.txt", "b.txt", {}); }, refused);
    expectKivError([&] { makeDir(archive, "", "x", {}); }, refused);
    // "a.txt" is in the archive, so there is something to remove and the format is refused. The
    // call below, which matches nothing, must return without an error.
    expectKivError([&] { removeEntries(archive, "", {"a.txt"}, {}); }, refused);
    // Names that select nothing change nothing, whatever the kind.
    removeEntries(archive, "", {"nothing"}, {});
    EXPECT_EQ(test::readFile(archive), original);
}

}  // namespace
}  // namespace kiv::any
