// What addFiles brings is walked as for a new archive, before the archive is opened: each folder
// with what it holds, links to folders stored as folders but never entered, every name checked.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "any/create.h"
#include "any/edit.h"
#include "any/reader.h"
#include "engine_presence.h"
#include "support/expect_error.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "tests/core/kiv/test_links.h"

namespace kiv::any {
namespace {

namespace fs = std::filesystem;

std::set<std::string> listedNames(const fs::path& archive) {
    std::set<std::string> names;
    const Reader reader(archive, "", 0);
    for (const Entry& entry : reader.entries()) {
        names.insert(entry.name);
    }
    return names;
}

// A link loop would make the walk go on until the paths grow too long.
TEST(EditWalk, AFolderLinkInAnAddedFolderIsKeptEmptyAndNeverEntered) {
    test::TempDir dir;
    const test::LinksRemoved cleanup{{dir / "in" / "loop"}};
    test::writeFile(dir / "base.txt", std::string("base"));
    test::writeFile(dir / "in" / "real.txt", std::string("inside"));
    if (!test::makeLink(dir / "in", dir / "in" / "loop")) {
        GTEST_SKIP() << "no folder links can be made here";
    }
    struct Case {
        const char* archive;
        std::set<std::string> names;  // zip and 7z get the files only
    };
    std::vector<Case> cases{{"a.kiv", {"base.txt", "more", "more/in", "more/in/real.txt", "more/in/loop"}}};
    if (test::engineLoads()) {
        cases.push_back({"a.zip", {"base.txt", "more/in/real.txt"}});
        cases.push_back({"a.7z", {"base.txt", "more/in/real.txt"}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive);
        create(dir / c.archive, {dir / "base.txt"}, {}, {});
        addFiles(dir / c.archive, "", {dir / "in"}, "more", {});
        EXPECT_EQ(listedNames(dir / c.archive), c.names);
    }
}

#ifndef _WIN32
// "..\x" becomes "../x" in an entry name; found below an added folder, it is refused before the
// archive is even looked at.
TEST(EditWalk, NamesBelowAnAddedFolderAreCheckedBeforeTheArchiveIsOpened) {
    test::TempDir dir;
    test::writeFile(dir / "in" / "ok.txt", std::string("x"));
    test::writeFile(dir / "in" / "..\\x", std::string("y"));
    for (const char* archive : {"missing.kiv", "missing.zip"}) {
        SCOPED_TRACE(archive);
        test::expectKivError([&] { addFiles(dir / archive, "", {dir / "in"}, "more", {}); },
                             "bad entry path: more/in/../x");
    }
}
#endif

}  // namespace
}  // namespace kiv::any
