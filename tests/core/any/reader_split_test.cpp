// Split zip and 7z archives (x.7z.001, x.7z.002, ...), made by Debian's 7z and by our own writer,
// are read as one archive when named by their first volume, and are never edited in place; a zip
// that Info-ZIP split (x.z01, x.z02, ..., x.zip) opens by its first part or its last, never with a
// part missing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "any/create.h"
#include "any/edit.h"
#include "any/reader.h"
#include "engine_presence.h"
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

// The sample tree holds 150000 random bytes that do not compress, so volumes of this size always
// come to at least four (three full ones hold only 120000 bytes). The tool commands below repeat
// the number in their -v switch.
constexpr std::uint64_t kVolumeBytes = 40000;

// One way to make a split set and what the reader should find in it. An empty password means an
// unencrypted set, because the field is also what every test hands to Reader.
struct SplitCase {
    const char* label;
    // Run in the test folder; empty = written by kiv::any::create with volumes of kVolumeBytes.
    std::vector<std::string> command;
    const char* archive;  // the set's name, without the volume number
    Format format;
    std::string password{};
};

// Each test gets its own folder with the source tree and a freshly written set, so what one test
// does to the volumes cannot reach another.
class SplitArchives : public ::testing::TestWithParam<SplitCase> {
  protected:
    void SetUp() override {
        KIV_REQUIRE_ENGINE();
        test::writeSampleTree(dir / "src");
        const SplitCase& c = GetParam();
        if (c.command.empty()) {
            CreateOptions options;
            options.volumeSize = kVolumeBytes;
            options.password = c.password;
            // Only a 7z with a password asks for hidden names, as -mhe=on does in the tool's
            // encrypted case. The reader then needs the password even to list the entries.
            options.hideNames = !c.password.empty() && c.format == Format::SevenZip;
            create(dir / c.archive, {dir / "src"}, options, {});
        } else {
            // Run beside src and given the relative name, the tool stores names that begin with
            // "src/", which is what sourceTree() expects.
            test::runTool(dir.path(), c.command);
        }
        first = dir / (std::string(c.archive) + ".001");
        // A set of one or two volumes would prove little about joining them. A fatal failure in
        // SetUp also keeps the test body from running.
        ASSERT_TRUE(fs::exists(dir / (std::string(c.archive) + ".003"))) << "too few volumes to test";
    }

    // Keys are relative to src on disk but start with the folder's name in the archive, so "a.txt"
    // becomes "src/a.txt" here.
    std::map<std::string, Bytes> sourceTree() const {
        std::map<std::string, Bytes> tree;
        for (const auto& [name, content] : test::readTree(dir / "src")) {
            tree["src/" + name] = content;
        }
        return tree;
    }

    test::TempDir dir;
    fs::path first;
};

TEST_P(SplitArchives, TheFirstVolumeOpensTheWholeSet) {
    const SplitCase& c = GetParam();
    Reader reader(first, c.password, 0);
    EXPECT_EQ(reader.summary().format, c.format);
    std::map<std::string, std::uint64_t> listed;
    for (const Entry& entry : reader.entries()) {
        // Folder entries are passed over because the expected map is built from files alone.
        if (!entry.isDir) {
            listed[entry.name] = entry.size;
        }
    }
    std::map<std::string, std::uint64_t> expected;
    for (const auto& [name, content] : sourceTree()) {
        expected[name] = content.size();
    }
    EXPECT_EQ(listed, expected);

    reader.extractAll(dir / "all", {});
    EXPECT_EQ(test::readTree(dir / "all"), sourceTree());
    // Naming a folder selects all that lies below it, and the entries keep their full path, so the
    // files land in docs/src/docs. Both sides of the comparison are then relative to that folder:
    // b.bin and deep/c.txt.
    reader.extractEntries({"src/docs"}, dir / "docs", {});
    EXPECT_EQ(test::readTree(dir / "docs" / "src" / "docs"), test::readTree(dir / "src" / "docs"));
}

TEST_P(SplitArchives, ASplitArchiveIsNotEditedInPlace) {
    const SplitCase& c = GetParam();
    // Only the first volume is compared byte for byte. The extraction at the end covers the later
    // ones, since a change there would make it fail or yield a different tree.
    const Bytes before = test::readFile(first);
    test::writeFile(dir / "new.txt", std::string("new"));
    test::expectKivError([&] { addFiles(first, c.password, {dir / "new.txt"}, "", {}); },
                         "split archives cannot be modified");
    test::expectKivError([&] { removeEntries(first, c.password, {"src/a.txt"}, {}); },
                         "split archives cannot be modified");
    EXPECT_EQ(test::readFile(first), before);
    Reader(first, c.password, 0).extractAll(dir / "after", {});
    EXPECT_EQ(test::readTree(dir / "after"), sourceTree());
}

// In the encrypted tool case the password field must equal the one in the -p switch. The "b" in
// -v40000b means bytes, which keeps the tool's volumes as large as those of our writer.
const SplitCase kSplitCases[] = {
    {"sevenZipTool", {"7z", "a", "-bd", "-v40000b", "t.7z", "src"}, "t.7z", Format::SevenZip},
    {"zipTool", {"7z", "a", "-bd", "-tzip", "-v40000b", "t.zip", "src"}, "t.zip", Format::Zip},
    {"sevenZipEncryptedTool",
     {"7z", "a", "-bd", "-pSecret1", "-mhe=on", "-v40000b", "t.7z", "src"},
     "t.7z",
     Format::SevenZip,
     "Secret1"},
    {"sevenZipOurs", {}, "o.7z", Format::SevenZip},
    {"zipOurs", {}, "o.zip", Format::Zip},
    {"sevenZipOursEncrypted", {}, "e.7z", Format::SevenZip, "Secret1"},
};

// The label becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, SplitArchives, ::testing::ValuesIn(kSplitCases),
                         [](const auto& param) { return std::string(param.param.label); });

// A volume standing as a link to a file elsewhere ends the set there: it is not read. The volumes of
// every kind are found alike, so one kind stands for all.
TEST(SplitVolumes, AVolumeIsNotReadThroughALink) {
    KIV_REQUIRE_ENGINE();
    test::TempDir dir;
    // Locals are destroyed in reverse order, so this object goes first and the folder is removed
    // after it.
    test::LinksRemoved links;  // before the folder
    test::writeSampleTree(dir / "src");
    CreateOptions options;
    options.volumeSize = kVolumeBytes;
    create(dir / "o.7z", {dir / "src"}, options, {});
    fs::create_directories(dir / "elsewhere");
    // The volume is moved whole, so its bytes remain reachable through the link. A reader that
    // followed the link would succeed, and the expectation below would fail.
    fs::rename(dir / "o.7z.002", dir / "elsewhere" / "v.002");
    links.links.push_back(dir / "o.7z.002");
    if (!test::makeLink(dir / "elsewhere" / "v.002", dir / "o.7z.002")) {
        GTEST_SKIP() << "no links here";
    }
    // Opening and extracting share one block because either may throw: a 7z keeps its header at
    // the end of the set, so a reader left with the first volume alone can fail before extraction
    // starts.
    EXPECT_THROW(
        {
            Reader reader(dir / "o.7z.001", "", 0);
            reader.extractAll(dir / "all", {});
        },
        KivError);
}

// Info-ZIP's parts: t.z01, t.z02, ... and the last, t.zip, which starts in the middle of an entry's
// data and which Info-ZIP tells its users to open.
class InfoZipSplitArchive : public ::testing::Test {
  protected:
    void SetUp() override {
        KIV_REQUIRE_ENGINE();
        test::writeSampleTree(dir / "src");
        // Two full parts of 64k hold 131072 bytes, less than the 150000 random ones, so t.z01 and
        // t.z02 are always filled and the remainder, about 20000 bytes, goes into t.zip.
        test::runTool(dir.path(), {"zip", "-q", "-s", "64k", "-r", "t.zip", "src"});
        ASSERT_TRUE(fs::exists(dir / "t.z02")) << "too few parts to test";
    }

    // Every part of the set in reading order; t.zip comes last although its name carries no
    // number.
    std::vector<fs::path> parts() const { return {dir / "t.z01", dir / "t.z02", dir / "t.zip"}; }

    test::TempDir dir;
    test::LinksRemoved links;  // before the folder
};

TEST_F(InfoZipSplitArchive, EitherEndOpensTheWholeSet) {
    for (const char* part : {"t.z01", "t.zip"}) {
        SCOPED_TRACE(part);
        Reader reader(dir / part, "", 0);
        EXPECT_EQ(reader.summary().format, Format::Zip);
        std::map<std::string, std::uint64_t> listed;
        for (const Entry& entry : reader.entries()) {
            if (!entry.isDir) {
                listed[entry.name] = entry.size;
            }
        }
        std::map<std::string, std::uint64_t> expected;
        for (const auto& [name, content] : test::readTree(dir / "src")) {
            expected["src/" + name] = content.size();
        }
        EXPECT_EQ(listed, expected);
        // Each end extracts into a folder of its own, so files left by the first pass cannot make
        // the second one look right.
        const fs::path out = dir / (std::string("out-") + part);
        reader.extractAll(out, {});
        EXPECT_EQ(test::readTree(out / "src"), test::readTree(dir / "src"));
    }
}

TEST_F(InfoZipSplitArchive, IsNotEditedInPlace) {
    test::writeFile(dir / "new.txt", std::string("new"));
    // Both ends are tried because t.zip has the name of an ordinary zip: that it is split must be
    // recognised from more than its extension.
    for (const char* part : {"t.z01", "t.zip"}) {
        SCOPED_TRACE(part);
        std::vector<Bytes> before;
        for (const fs::path& file : parts()) {
            before.push_back(test::readFile(file));
        }
        test::expectKivError([&] { addFiles(dir / part, "", {dir / "new.txt"}, "", {}); },
                             "split archives cannot be modified");
        test::expectKivError([&] { removeEntries(dir / part, "", {"src/a.txt"}, {}); },
                             "split archives cannot be modified");
        std::vector<Bytes> after;
        for (const fs::path& file : parts()) {
            after.push_back(test::readFile(file));
        }
        EXPECT_TRUE(after == before);
    }
}

TEST_F(InfoZipSplitArchive, AMissingMiddlePartIsAnError) {
    // The new name does not fit the set, so t.z02 is truly absent while both ends are still there
    // to be opened.
    fs::rename(dir / "t.z02", dir / "away.z02");
    for (const char* part : {"t.z01", "t.zip"}) {
        SCOPED_TRACE(part);
        // The constructor alone must throw, before anything is listed or extracted, and must name
        // the same part whichever end was given.
        test::expectKivError([&] { Reader(dir / part, "", 0); },
                             "a part of the split archive is missing: t.z02");
    }
}

TEST_F(InfoZipSplitArchive, APartIsNotReadThroughALink) {
    fs::create_directories(dir / "elsewhere");
    fs::rename(dir / "t.z02", dir / "elsewhere" / "t.z02");
    links.links.push_back(dir / "t.z02");
    if (!test::makeLink(dir / "elsewhere" / "t.z02", dir / "t.z02")) {
        GTEST_SKIP() << "no links here";
    }
    // The linked part is intact, yet the message is the one for a part that is not there at all.
    test::expectKivError([&] { Reader(dir / "t.zip", "", 0); },
                         "a part of the split archive is missing: t.z02");
}

}  // namespace
}  // namespace kiv::any
