// What engine extraction makes of names and folder times.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

#include "any/reader.h"
#include "common/errors.h"
#include "common/file_times.h"
#include "engine_presence.h"
#include "fixture_writers.h"
#include "sample_tree.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "support/tree.h"
#include "tools.h"

namespace kiv::any {
namespace {

namespace fs = std::filesystem;

// The engine check stands in SetUp because googletest does not run the test body after a skip or a
// fatal failure there. Each test gets its own empty folder.
class EngineExtraction : public ::testing::Test {
  protected:
    void SetUp() override { KIV_REQUIRE_ENGINE(); }
    test::TempDir dir;
};

TEST_F(EngineExtraction, ATarOfTheCurrentFolderListsAndExtractsWithoutTheDotPrefix) {
    test::writeSampleTree(dir / "src");
    // Packing "." makes tar store names such as ./a.txt, and an entry for the folder itself.
    test::runTool(dir.path(), {"tar", "-C", "src", "-cf", "t.tar", "."});
    Reader reader(dir / "t.tar", "", 0);
    std::set<std::string> names;
    for (const Entry& entry : reader.entries()) {
        names.insert(entry.name);
    }
    EXPECT_EQ(names, (std::set<std::string>{"a.txt", "docs", "docs/b.bin", "docs/deep", "docs/deep/c.txt",
                                            "empty.txt"}));
    // If the entry for "." were still counted, the summary would say 7 and not 6.
    EXPECT_EQ(reader.summary().entryCount, names.size());

    reader.extractAll(dir / "all", {});
    EXPECT_EQ(test::readTree(dir / "all"), test::readTree(dir / "src"));
    // The folder is chosen by its cleaned name and brings its contents and its parent folder, but
    // not docs/b.bin beside it.
    reader.extractEntries({"docs/deep"}, dir / "some", {});
    EXPECT_EQ(test::listTree(dir / "some"), (std::set<std::string>{"docs", "docs/deep", "docs/deep/c.txt"}));
}

// "." elements are dropped wherever they stand (a/./b.txt is a/b.txt); ".." never is.
TEST_F(EngineExtraction, ParentElementsStayRefused) {
    struct Case {
        const char* stored;
        const char* reported;
    };
    // The ".." is not resolved against the element before it: a/./../../x loses only its "." and
    // is reported as a/../../x.
    const Case cases[] = {
        {"./../evil.txt", "../evil.txt"}, {"a/./../../x", "a/../../x"}, {"a/../../x", "a/../../x"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        test::writeFile(dir / "t.tar",
                        test::tarArchive({{c.stored, test::textBytes(5), test::TarType::File, ""}}));
        // Opened outside the try block: listing such an archive must work, and the refusal comes
        // with extraction.
        Reader reader(dir / "t.tar", "", 0);
        try {
            reader.extractAll(dir / "x" / "out", {});
            ADD_FAILURE() << "extracted";
        } catch (const Corrupted& error) {
            EXPECT_EQ(std::string(error.what()),
                      std::string("corrupted archive: unsafe entry path: ") + c.reported);
        }
        // The target is one level down so that an escape would show here: ../evil.txt would land
        // in x/evil.txt, and a/../../x in x/x.
        EXPECT_EQ(test::listTree(dir / "x"), (std::set<std::string>{"out"}));
        fs::remove_all(dir / "x");
    }
}

TEST_F(EngineExtraction, FoldersGetTheirRecordedTimesAfterTheirContents) {
    test::writeSampleTree(dir / "src");
    // Two days back, in whole seconds, which every format here can hold.
    const std::int64_t pastMs = (fileTimeMs(dir / "src" / "a.txt") / 1000 - 2 * 86400) * 1000;
    // Set once the tree is complete, since creating a file in a folder renews the folder's time.
    // The archives are written outside src for the same reason.
    for (const char* folder : {"docs/deep", "docs"}) {
        setFileTimeMs(dir / "src" / folder, pastMs);
    }
    struct Case {
        std::vector<std::string> command;
        const char* archive;
    };
    const Case cases[] = {{{"7z", "a", "-bd", "../t.7z", "docs"}, "t.7z"},
                          {{"tar", "-cf", "../t.tar", "docs"}, "t.tar"},
                          {{"zip", "-qr", "../t.zip", "docs"}, "t.zip"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive);
        test::runTool(dir / "src", c.command);
        Reader reader(dir / c.archive, "", 0);
        const fs::path out = dir / (std::string("out-") + c.archive);
        reader.extractAll(out, {});
        // Had the times been set before the contents were written, the folders would carry the
        // time of extraction, about 172,800,000 ms off against the 2,000 allowed.
        for (const char* folder : {"docs", "docs/deep"}) {
            // zip keeps local time in two-second steps.
            EXPECT_NEAR(static_cast<double>(fileTimeMs(out / folder)), static_cast<double>(pastMs), 2000.0)
                << folder;
        }
    }
}

}  // namespace
}  // namespace kiv::any
