// Links that Debian's tools store in archives. Symbolic links (and a WIM's reparse points) are
// listed and never created, nor written as files holding the link's data. Hard links of GNU tar
// (the second name of a file, stored without content) get a copy of the file they name, as long as
// that file was extracted too; nothing else is ever read or written through a link.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "any/reader.h"
#include "common/paths.h"
#include "engine_presence.h"
#include "fixture_writers.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "support/tree.h"
#include "tools.h"

namespace kiv::any {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

struct HardLinkCase {
    const char* label;
    std::vector<std::string> tarOptions;  // GNU tar's; empty = the hand-made archive below
};

// Both ways of making the archive give three names for one file: tree/first.txt carries the
// content and the other two are hard link entries without any.
class TarHardLinks : public ::testing::TestWithParam<HardLinkCase> {
  protected:
    void SetUp() override {
        KIV_REQUIRE_ENGINE();
        archive = dir / "links.tar";
        const HardLinkCase& c = GetParam();
        if (c.tarOptions.empty()) {
            // These links form a chain: third.txt names tree/sub/second.txt, which is itself a
            // link to tree/first.txt. The reader must take two steps to reach the content, whereas
            // GNU tar lets each link name the first stored file directly.
            test::writeFile(
                archive,
                test::tarArchive({{"tree/first.txt", content, test::TarType::File, ""},
                                  {"tree/sub/second.txt", {}, test::TarType::HardLink, "tree/first.txt"},
                                  {"third.txt", {}, test::TarType::HardLink, "tree/sub/second.txt"}}));
            return;
        }
        test::writeFile(dir / "src" / "tree" / "first.txt", content);
        // create_hard_link does not make missing folders, so sub has to exist first.
        fs::create_directories(dir / "src" / "tree" / "sub");
        fs::create_hard_link(dir / "src" / "tree" / "first.txt", dir / "src" / "tree" / "sub" / "second.txt");
        fs::create_hard_link(dir / "src" / "tree" / "first.txt", dir / "src" / "third.txt");
        std::vector<std::string> command{"tar"};
        command.insert(command.end(), c.tarOptions.begin(), c.tarOptions.end());
        // The order of the names matters: tar stores the content under the first name it meets and
        // turns the later ones into links. Run in src, "../links.tar" is the path held in archive.
        command.insert(command.end(),
                       {"-cf", "../links.tar", "tree/first.txt", "tree/sub/second.txt", "third.txt"});
        test::runTool(dir / "src", command);
    }

    // Must stay declared before everyName, whose initialiser copies it, because members are
    // initialised in the order of their declaration.
    const Bytes content = test::textBytes(70000);
    const std::map<std::string, Bytes> everyName{
        {"third.txt", content}, {"tree/first.txt", content}, {"tree/sub/second.txt", content}};
    test::TempDir dir;
    fs::path archive;
};

TEST_P(TarHardLinks, EveryNameOfTheFileGetsItsContent) {
    Reader reader(archive, "", 0);
    reader.extractAll(dir / "all", {});
    EXPECT_EQ(test::readTree(dir / "all"), everyName);
    for (const auto& [name, bytes] : everyName) {
        // Matching content alone would not rule out a symbolic link, as reading goes through it.
        // symlink_status looks at the name itself.
        EXPECT_FALSE(fs::is_symlink(fs::symlink_status(dir / "all" / name))) << name;
    }

    reader.extractEntries({"tree"}, dir / "folder", {});
    EXPECT_EQ(test::readTree(dir / "folder"),
              (std::map<std::string, Bytes>{{"tree/first.txt", content}, {"tree/sub/second.txt", content}}));
}

// The file that carries the content is not selected, so its bytes must come out of the archive
// without tree/first.txt appearing in the output. In the hand-made archive third.txt gets there
// through another link.
TEST_P(TarHardLinks, ALinkAskedForWithoutItsFileGetsTheContentAndNothingElseIsWritten) {
    Reader reader(archive, "", 0);
    reader.extractEntries({"tree/sub"}, dir / "sub", {});
    EXPECT_EQ(test::readTree(dir / "sub"), (std::map<std::string, Bytes>{{"tree/sub/second.txt", content}}));
    reader.extractEntries({"tree/sub", "third.txt"}, dir / "two", {});
    EXPECT_EQ(test::readTree(dir / "two"),
              (std::map<std::string, Bytes>{{"third.txt", content}, {"tree/sub/second.txt", content}}));
}

// Each tar format writes its own kind of headers, so each is read once. Empty options choose the
// hand-made chain.
const HardLinkCase kHardLinkCases[] = {
    {"gnu", {"--format=gnu"}},
    {"pax", {"--format=pax"}},
    {"ustar", {"--format=ustar"}},
    {"handMade", {}},
};

INSTANTIATE_TEST_SUITE_P(Formats, TarHardLinks, ::testing::ValuesIn(kHardLinkCases),
                         [](const auto& param) { return std::string(param.param.label); });

TEST(TarHardLinksOutside, ALinkToANameOutsideTheArchiveOrUnsafeIsNotFollowed) {
    KIV_REQUIRE_ENGINE();
    test::TempDir dir;
    // The file really exists at the absolute path that abs.txt names, so following that link would
    // copy its content into the output.
    test::writeFile(dir / "secret.txt", std::string("secret"));
    test::writeFile(
        dir / "in" / "t.tar",
        test::tarArchive(
            {{"a.txt", test::textBytes(5), test::TarType::File, ""},
             {"up.txt", {}, test::TarType::HardLink, "../secret.txt"},
             {"abs.txt", {}, test::TarType::HardLink, toUtf8Generic(fs::absolute(dir / "secret.txt"))},
             {"gone.txt", {}, test::TarType::HardLink, "missing.txt"}}));
    Reader reader(dir / "in" / "t.tar", "", 0);
    reader.extractAll(dir / "in" / "out", {});
    // The three links are dropped without an error: extraction goes on, and no empty file stands
    // in for them.
    EXPECT_EQ(test::listTree(dir / "in" / "out"), (std::set<std::string>{"a.txt"}));
}

// A tool's command line and the name of the archive it leaves beside src; the two must agree.
struct SymbolicLinkCase {
    const char* label;
    std::string command;  // a shell line run in the folder src, writes ../<archive>
    const char* archive;
};

class ToolSymbolicLinks : public ::testing::TestWithParam<SymbolicLinkCase> {};

TEST_P(ToolSymbolicLinks, AreListedButNeitherCreatedNorWrittenAsFiles) {
    KIV_REQUIRE_ENGINE();
    const SymbolicLinkCase& c = GetParam();
    test::TempDir dir;
    test::writeFile(dir / "src" / "a.txt", test::textBytes(300));
    test::writeFile(dir / "src" / "docs" / "b.txt", test::textBytes(20));
    // Made by the host's own ln, so that Windows builds under Wine test the same archives.
    test::runTool(dir / "src",
                  {"sh", "-c", "ln -s a.txt to-a && ln -s ../../outside docs/up && " + c.command});

    Reader reader(dir / c.archive, "", 0);
    std::set<std::string> names;
    for (const Entry& entry : reader.entries()) {
        names.insert(entry.name);
        // A colon would mark a named stream of a file, which a WIM can hold beside the main
        // content. None of the sample names has one.
        EXPECT_EQ(entry.name.find(':'), std::string::npos)
            << "a file's named stream is no entry: " << entry.name;
    }
    EXPECT_TRUE(names.contains("to-a"));
    EXPECT_TRUE(names.contains("docs/up"));

    reader.extractAll(dir / "out", {});
    EXPECT_EQ(
        test::readTree(dir / "out"),
        (std::map<std::string, Bytes>{{"a.txt", test::textBytes(300)}, {"docs/b.txt", test::textBytes(20)}}));
    // Asked through symlink_status, so that a link counts as present whether or not its target
    // exists.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "out" / "to-a")));
    // docs/up points to ../../outside. As src and out lie side by side, that is this same path
    // from either tree, and nothing may have been written there.
    EXPECT_FALSE(fs::exists(dir / "outside"));
}

// zip needs -y to store the links themselves; without it the files they point to would be packed
// under the links' names.
const SymbolicLinkCase kSymbolicLinkCases[] = {
    {"wim", "wimlib-imagex capture . ../t.wim", "t.wim"},
    {"zip", "zip -qry ../t.zip .", "t.zip"},
    {"tar", "tar -cf ../t.tar a.txt docs to-a", "t.tar"},
    {"sevenZip", "7z a -bd ../t.7z a.txt docs to-a", "t.7z"},
};

INSTANTIATE_TEST_SUITE_P(Tools, ToolSymbolicLinks, ::testing::ValuesIn(kSymbolicLinkCases),
                         [](const auto& param) { return std::string(param.param.label); });

}  // namespace
}  // namespace kiv::any
