// Names given to an edit are checked before anything is touched: one that climbs out of the
// staging folder, or is absolute, would otherwise remove or write files elsewhere.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "any/create.h"
#include "any/edit.h"
#include "common/errors.h"
#include "engine_presence.h"
#include "sample_tree.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace kiv::any {
namespace {

namespace fs = std::filesystem;

struct Operation {
    const char* label;
    std::function<void(const fs::path& archive, const std::string& name)> run;
};

TEST(EditNames, UnsafeNamesAreRefusedBeforeTheArchiveIsOpened) {
    test::TempDir dir;
    test::writeSampleTree(dir / "src");
    test::writeFile(dir / "victim.txt", std::string("keep me"));
    test::writeFile(dir / "add" / "x.txt", std::string("x"));
    std::vector<fs::path> archives{dir / "a.kiv"};
    if (test::engineLoads()) {
        archives.push_back(dir / "a.zip");
        archives.push_back(dir / "a.7z");
    }
    for (const fs::path& archive : archives) {
        create(archive, {dir / "src"}, {}, {});
    }
    archives.push_back(dir / "missing.kiv");  // the names are refused before the archive is even looked at

    const std::string absolute = (dir / "victim.txt").generic_string();
    const std::vector<std::string> unsafe = {
        "../../victim.txt", "src/../../x", "./src", absolute, "", "a/./b"};
    const Operation operations[] = {
        {"remove",
         [](const fs::path& a, const std::string& n) {
             removeEntries(a, "", {"src/a.txt", n}, {});
         }},
        {"rename from", [](const fs::path& a, const std::string& n) { renameEntry(a, "", n, "src/z", {}); }},
        {"rename to",
         [](const fs::path& a, const std::string& n) { renameEntry(a, "", "src/a.txt", n, {}); }},
        {"make folder", [](const fs::path& a, const std::string& n) { makeDir(a, "", n, {}); }},
        {"add into",
         [&](const fs::path& a, const std::string& n) { addFiles(a, "", {dir / "add" / "x.txt"}, n, {}); }},
    };
    for (const fs::path& archive : archives) {
        const test::Bytes original = fs::exists(archive) ? test::readFile(archive) : test::Bytes{};
        for (const Operation& operation : operations) {
            for (const std::string& name : unsafe) {
                if (name.empty() && std::string(operation.label) == "add into") {
                    continue;  // no folder: the archive's root
                }
                SCOPED_TRACE(archive.filename().string() + " " + operation.label + " " + name);
                try {
                    operation.run(archive, name);
                    ADD_FAILURE() << "accepted";
                } catch (const KivError& error) {
                    const std::string message = error.what();
                    EXPECT_TRUE(message.starts_with("bad entry path: ")) << message;
                }
                EXPECT_EQ(fs::exists(archive) ? test::readFile(archive) : test::Bytes{}, original);
                EXPECT_EQ(test::readFile(dir / "victim.txt").size(), 7u);
            }
        }
    }
}

TEST(EditNames, TheNamesThatAddedInputsTakeAreCheckedToo) {
    test::TempDir dir;
    test::writeSampleTree(dir / "src");
    create(dir / "a.kiv", {dir / "src"}, {}, {});
    const test::Bytes original = test::readFile(dir / "a.kiv");
    // The root folder has no name of its own to be stored under.
    EXPECT_THROW(addFiles(dir / "a.kiv", "", {dir.path().root_path()}, "", {}), KivError);
    EXPECT_EQ(test::readFile(dir / "a.kiv"), original);
    // "." and ".." name the folder they mean, and take its name.
    addFiles(dir / "a.kiv", "", {dir / "src" / "docs" / "deep" / ".."}, "more", {});
    EXPECT_NE(test::readFile(dir / "a.kiv"), original);
}

}  // namespace
}  // namespace kiv::any
