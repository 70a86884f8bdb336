// Gathering on Windows: a symbolic link or junction to a folder is a reparse point, and it is kept
// as an empty folder and never entered, as links are elsewhere; a link loop must not make a
// write run forever.
#include <gtest/gtest.h>

#ifdef _WIN32

#include <set>
#include <string>

#include "kiv/reader.h"
#include "kiv/writer.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "test_links.h"

namespace kiv {
namespace {

namespace fs = std::filesystem;

TEST(GatherReparsePoints, FolderLinksAreKeptEmptyAndNeverEntered) {
    test::TempDir dir;
    const test::LinksRemoved cleanup{{dir / "in" / "loop", dir / "in" / "away"}};
    test::writeFile(dir / "in" / "real.txt", std::string("inside"));
    test::writeFile(dir / "other" / "x.txt", std::string("outside"));
    if (!test::makeLink(dir / "in", dir / "in" / "loop") ||
        !test::makeLink(dir / "other", dir / "in" / "away")) {
        GTEST_SKIP() << "no folder links can be made here";
    }
    WriteOptions options;
    options.codec = 0;
    create(dir / "o.kiv", {dir / "in"}, options, {});
    std::set<std::string> names;
    const Reader reader(dir / "o.kiv", {});
    for (const auto& entry : reader.entries()) {
        names.insert(entry.name + (entry.isDir ? "/" : ""));
    }
    EXPECT_EQ(names, (std::set<std::string>{"in/", "in/real.txt", "in/loop/", "in/away/"}));
}

}  // namespace
}  // namespace kiv

#endif
