// Links that already stand in the destination, in every reader: a link where a file goes is
// replaced by the file, a link where a folder is expected stops the extraction, and nothing
// outside the destination changes.
#include <gtest/gtest.h>

#include <string>

#include "any/reader.h"
#include "common/errors.h"
#include "engine_presence.h"
#include "fixture_writers.h"
#include "kiv/writer.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "tests/core/kiv/test_links.h"

namespace kiv::any {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

Bytes text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// The kinds differ only in how their archive is written and whether the engine must load first;
// the expectations in both tests are the same for each of them.
struct Kind {
    const char* label;
    const char* file;
    bool needsEngine;
};
const Kind kKinds[] = {
    {"kiv", "a.kiv", false}, {"alz", "a.alz", false}, {"zip", "a.zip", true}, {"tar", "a.tar", true}};

class ReaderLinks : public ::testing::TestWithParam<Kind> {
  protected:
    void SetUp() override {
        if (GetParam().needsEngine && !test::engineLoads()) {
            KIV_REQUIRE_ENGINE();
        }
        // The victim is the sole file in "elsewhere", which lets expectVictimUntouched check the
        // folder by a plain count as well as by content.
        test::writeFile(dir / "elsewhere" / "victim.txt", std::string("victim"));
        archive = dir / "in" / GetParam().file;
        const std::string kind = GetParam().label;
        // A folder "tree" holding one file, in each format's own way.
        if (kind == "kiv") {
            test::writeFile(dir / "src" / "tree" / "readonly.txt", std::string("from the archive"));
            // The other branches write the archive through writeFile; here create gets the path
            // directly, so its folder is made first.
            fs::create_directories(archive.parent_path());
            kiv::create(archive, {dir / "src" / "tree"}, {}, {});
        } else if (kind == "alz") {
            // Only this hand-written archive has an explicit entry for "tree". The zip and tar
            // ones below name just the file, so there the folder is implied by the entry's path.
            test::writeFile(archive, test::alzArchive({{"tree", {}, true},
                                                       {"tree/readonly.txt", text("from the archive")}}));
        } else if (kind == "zip") {
            test::writeFile(archive, test::zipArchive({{"tree/readonly.txt", text("from the archive")}}));
        } else {
            test::writeFile(
                archive,
                test::tarArchive({{"tree/readonly.txt", text("from the archive"), test::TarType::File, ""}}));
        }
    }

    // The path is recorded before the link is made, so it is on the list even if makeLink fails. A
    // false result means that the caller should skip.
    bool link(const fs::path& target, const fs::path& at) {
        links.links.push_back(at);
        return test::makeLink(target, at);
    }

    // The count catches what the content check cannot: a readonly.txt written through a link to
    // the folder would leave victim.txt alone but raise the number of entries from 1 to 2.
    void expectVictimUntouched() {
        EXPECT_EQ(test::readFile(dir / "elsewhere" / "victim.txt"), text("victim"));
        EXPECT_EQ(std::distance(fs::directory_iterator(dir / "elsewhere"), fs::directory_iterator()), 1);
    }

    test::TempDir dir;
    // Members are destroyed in reverse order of declaration, so this one has to stay below dir to
    // be destroyed while the folder still exists.
    test::LinksRemoved links;  // before the folder
    fs::path archive;
};

TEST_P(ReaderLinks, ALinkWhereAFileGoesIsReplacedByTheFile) {
    for (const bool selected : {false, true}) {
        const fs::path out = dir / (selected ? "sel" : "all");
        // The link is the last part of the path, exactly where the entry's file belongs.
        // GTEST_SKIP returns from the test body, so it ends both passes, not just this one.
        if (!link(dir / "elsewhere" / "victim.txt", out / "tree" / "readonly.txt")) {
            GTEST_SKIP() << "no links here";
        }
        Reader reader(archive, "", 0);
        if (selected) {
            reader.extractEntries({"tree/readonly.txt"}, out, {});
        } else {
            reader.extractAll(out, {});
        }
        expectVictimUntouched();
        // Reading the file follows links, so the content check below would also pass if the data
        // had gone through the link. Only this check and the one on the victim tell a replaced
        // link from a followed one.
        EXPECT_FALSE(test::isLink(out / "tree" / "readonly.txt"));
        EXPECT_EQ(test::readFile(out / "tree" / "readonly.txt"), text("from the archive"));
    }
}

TEST_P(ReaderLinks, ALinkWhereAFolderIsExpectedIsRefused) {
    for (const bool selected : {false, true}) {
        const fs::path out = dir / (selected ? "sel" : "all");
        // Here the link stands one level higher than in the test above: "tree" itself leads to
        // "elsewhere", and the entry's file would land beside the victim.
        if (!link(dir / "elsewhere", out / "tree")) {
            GTEST_SKIP() << "no links here";
        }
        Reader reader(archive, "", 0);
        // Handlers are tried in order. Corrupted has its own ahead of KivError, so an error that
        // blames the archive fails the test whatever its text says.
        try {
            if (selected) {
                reader.extractEntries({"tree/readonly.txt"}, out, {});
            } else {
                reader.extractAll(out, {});
            }
            ADD_FAILURE() << "wrote through the link";
        } catch (const Corrupted&) {
            ADD_FAILURE() << "the archive is not at fault";
        } catch (const KivError& e) {
            // Only the start of the message is fixed, so a report that names "tree" and one that
            // names "tree/readonly.txt" both pass.
            EXPECT_TRUE(std::string(e.what()).starts_with("cannot extract through a link: tree")) << e.what();
        }
        expectVictimUntouched();
        EXPECT_TRUE(test::isLink(out / "tree")) << "the link is left as it was";
    }
}

// The label becomes the last part of the test's name, as in ".../zip", so labels have to be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Formats, ReaderLinks, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& param) {
                             return std::string(param.param.label);
                         });

}  // namespace
}  // namespace kiv::any
