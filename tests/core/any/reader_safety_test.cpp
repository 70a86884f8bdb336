// Archives that try to write outside the destination: nothing they hold may land outside it.
#include <gtest/gtest.h>

#include <string>

#include "any/reader.h"
#include "common/errors.h"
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
using test::TarType;

// The tar flag decides which of the two member lists is used; the other one stays empty.
struct HostileCase {
    const char* label;
    bool tar;
    std::vector<test::ZipMember> zip;
    std::vector<test::TarMember> tarMembers;
    std::string unsafeName;         // the name that must stop the extraction; empty = it succeeds
    std::set<std::string> created;  // what the destination holds afterwards
};

class UniformReaderSafety : public ::testing::Test {
  protected:
    void SetUp() override {
        KIV_REQUIRE_ENGINE();
        fs::create_directories(outside);
        test::writeFile(outside / "victim.txt", std::string("untouched"));
    }

    // Everything below the test folder except the archive, the destination and the victim.
    std::set<std::string> strays() const {
        std::set<std::string> found;
        for (const std::string& path : test::listTree(dir.path())) {
            // The destination is x/dest, one level down, so an entry "../evil.txt" that escaped
            // would become x/evil.txt. That is still inside the test folder and is listed here as
            // a stray.
            if (path != "in" && !path.starts_with("in/") && path != "x" && !path.starts_with("x/dest") &&
                path != "outside" && path != "outside/victim.txt") {
                found.insert(path);
            }
        }
        return found;
    }

    test::TempDir dir;
    // Members are initialised in order of declaration, so dir has to come before the two paths
    // derived from it.
    fs::path outside = dir / "outside";
    fs::path dest = dir / "x" / "dest";
};

Bytes text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

TEST_F(UniformReaderSafety, NothingLandsOutsideTheDestination) {
    // A real path in a folder that exists, so an extraction that honoured it would succeed and
    // leave a file for strays() to find.
    const std::string absolute = toUtf8Generic(outside / "absolute.txt");
    const std::string linkTarget = toUtf8Generic(outside);
    // An unsafe name stops the extraction, but files written before it stay: "a/../../evil.txt"
    // resolves to "../evil.txt" and fails after ok.txt is out. The backslash name is expected back
    // with a forward slash. Links do not stop it: the symbolic link's place is taken by a real
    // folder "link" with its own victim.txt, and the hard link is left out while ok.txt is still
    // extracted.
    const HostileCase cases[] = {
        {"zip parent", false, {{"../evil.txt", text("x")}}, {}, "../evil.txt", {}},
        {"zip nested parent",
         false,
         {{"ok.txt", text("o")}, {"a/../../evil.txt", text("x")}},
         {},
         "a/../../evil.txt",
         {"ok.txt"}},
        {"zip backslash parent", false, {{"..\\evil.txt", text("x")}}, {}, "../evil.txt", {}},
        {"zip absolute", false, {{absolute, text("x")}}, {}, absolute, {}},
        {"zip link then a file through it",
         false,
         {{"link", text(linkTarget), true}, {"link/victim.txt", text("overwritten")}},
         {},
         "",
         {"link", "link/victim.txt"}},
        {"tar parent", true, {}, {{"../evil.txt", text("x"), TarType::File, ""}}, "../evil.txt", {}},
        {"tar absolute", true, {}, {{absolute, text("x"), TarType::File, ""}}, absolute, {}},
        {"tar link then a file through it",
         true,
         {},
         {{"link", {}, TarType::SymLink, linkTarget},
          {"link/victim.txt", text("overwritten"), TarType::File, ""}},
         "",
         {"link", "link/victim.txt"}},
        {"tar hard link to an outside file",
         true,
         {},
         {{"hard", {}, TarType::HardLink, toUtf8Generic(outside / "victim.txt")},
          {"ok.txt", text("o"), TarType::File, ""}},
         "",
         {"ok.txt"}},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path archive = dir / "in" / (c.tar ? "a.tar" : "a.zip");
        test::writeFile(archive, c.tar ? test::tarArchive(c.tarMembers) : test::zipArchive(c.zip));
        try {
            Reader(archive, "", 0).extractAll(dest, {});  // closed before the archive is removed (Windows)
            // Reached only if nothing was thrown, which is right just for the cases with an empty
            // unsafeName.
            EXPECT_EQ(c.unsafeName, "") << "extracted";
        } catch (const Corrupted& error) {
            // The full message is compared, so a case that should succeed fails here too: its
            // empty name cannot match a message that names an entry.
            EXPECT_EQ(std::string(error.what()), "corrupted archive: unsafe entry path: " + c.unsafeName);
        }
        EXPECT_EQ(test::listTree(dest), c.created);
        if (c.created.contains("link")) {
            // The names in the listing do not say what "link" is, so its type is checked
            // separately: a kept link would lead the next entry to the victim.
            EXPECT_FALSE(fs::is_symlink(dest / "link"));
        }
        EXPECT_EQ(strays(), std::set<std::string>{});
        EXPECT_EQ(test::readFile(outside / "victim.txt"), text("untouched"));
        // The next case needs an empty destination and a new archive. The "outside" folder is
        // kept, as the same victim serves every case.
        fs::remove_all(dir / "x");
        fs::remove_all(dir / "in");
    }
}

TEST_F(UniformReaderSafety, SelectedExtractionChecksNamesToo) {
    const fs::path archive = dir / "in" / "a.zip";
    // The name starts with "docs/", so the selection takes it, yet it resolves to "../evil.txt".
    // Matching a selected name must not replace the check of the path.
    test::writeFile(archive, test::zipArchive({{"docs/../../evil.txt", text("x")}}));
    Reader reader(archive, "", 0);
    EXPECT_THROW(reader.extractEntries({"docs"}, dest, {}), Corrupted);
    EXPECT_EQ(strays(), std::set<std::string>{});
}

}  // namespace
}  // namespace kiv::any
