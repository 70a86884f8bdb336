/*
 * Walks real folders and compares the items reported with the ones expected. The helper walked()
 * runs the steps in their order: lookAtInput examines the input or refuses it, inputEntryName
 * forms its name in the archive, and walkInput hands each item to a callback. The refusal tests
 * stop at the first step, as bad inputs must fail there.
 */
#include "common/input_walk.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/expect_error.h"
#include "support/files.h"
#include "support/temp_dir.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace kiv {
namespace {

namespace fs = std::filesystem;

// The part of a walked item that the tests compare, copied out during the callback. The defaulted
// == lets whole lists be compared.
struct Seen {
    std::string name;
    bool isDir;
    std::uint64_t size;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> walked(const fs::path& input, const std::string& folder) {
    std::vector<Seen> seen;
    const LookedAtInput looked = lookAtInput(input);
    walkInput(looked, inputEntryName(looked, folder), [&](WalkedItem& item) {
        seen.push_back({item.name, item.isDir(), item.facts.size});
    });
    return seen;
}

std::size_t positionOf(const std::vector<Seen>& seen, const std::string& name) {
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (seen[i].name == name) {
            return i;
        }
    }
    ADD_FAILURE() << "not walked: " << name;
    // One past the end, so that a following at() throws instead of reading beyond the list.
    return seen.size();
}

TEST(InputWalk, NamesEveryItemBelowTheInputsOwnNameEachFolderBeforeItsContents) {
    test::TempDir dir;
    test::writeFile(dir / "A" / "a.txt", std::string("abc"));
    test::writeFile(dir / "A" / "S" / "b.txt", std::string("b"));
    // An empty folder has no contents to imply it, so it must be reported itself.
    fs::create_directories(dir / "A" / "E");
#ifndef _WIN32
    fs::create_symlink(dir / "nothing", dir / "A" / "gone");     // a link to nothing: left out
    ASSERT_EQ(::mkfifo((dir / "A" / "pipe").c_str(), 0600), 0);  // a special file: left out
#endif
    struct Case {
        fs::path input;
        std::string folder;
        std::string prefix;  // of every name
    };
    // "." and ".." name the folder they mean, and take its name.
    for (const Case& c : {Case{dir / "A", "", ""}, Case{dir / "A" / ".", "", ""},
                          Case{dir / "A" / "S" / "..", "in/to", "in/to/"}}) {
        SCOPED_TRACE(c.input.string() + " below " + c.folder);
        const std::vector<Seen> seen = walked(c.input, c.folder);
        // A, A/a.txt, A/S, A/S/b.txt and A/E; the link and the pipe add nothing.
        ASSERT_EQ(seen.size(), 5u);
        EXPECT_EQ(seen.front(), (Seen{c.prefix + "A", true, 0}));
        // Only the folder before its contents is required; the order among siblings is left open.
        EXPECT_LT(positionOf(seen, c.prefix + "A/S"), positionOf(seen, c.prefix + "A/S/b.txt"));
        EXPECT_EQ(seen.at(positionOf(seen, c.prefix + "A/a.txt")), (Seen{c.prefix + "A/a.txt", false, 3}));
        EXPECT_TRUE(seen.at(positionOf(seen, c.prefix + "A/E")).isDir);
    }
    EXPECT_EQ(walked(dir / "A" / "a.txt", "x"), (std::vector<Seen>{{"x/a.txt", false, 3}}));
}

TEST(InputWalk, InputsThatCannotBeWalkedAreRefusedWithTheInputAsGiven) {
    test::TempDir dir;
    const fs::path missing = dir / "missing";
    test::expectKivError([&] { lookAtInput(missing); }, "input not found: " + missing.generic_string());
    test::expectKivError([&] { lookAtInput(fs::path()); }, "input not found: ");
    const fs::path root = dir.path().root_path();
    test::expectKivError([&] { lookAtInput(root); },
                         "cannot archive a root folder: " + root.generic_string());
#ifndef _WIN32
    // Inside a walked folder a pipe is left out silently, but one named as the input itself is an
    // error.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    test::expectKivError([&] { lookAtInput(dir / "pipe"); },
                         "unsupported input type: " + (dir / "pipe").generic_string());
#endif
}

}  // namespace
}  // namespace kiv
