#include <gtest/gtest.h>

#include "common/errors.h"
#include "engine/item_name.h"

namespace kiv::engine {
namespace {

TEST(ItemEntryName, DropsTheCurrentFolderElements) {
    struct Case {
        const char* enginePath;
        const char* name;
    };
    const Case cases[] = {
        {"./a.txt", "a.txt"},
        {"././d/b.txt", "d/b.txt"},
        {".", ""},
        {"./", ""},
        {".\\a.txt", "a.txt"},
        {"docs\\b.txt", "docs/b.txt"},
        {"a/./b", "a/b"},
        {"./../x", "../x"},
        {"../x", "../x"},
        {".hidden", ".hidden"},
        {"..", ".."},
        {"a.txt", "a.txt"},
        {"./src/./a.txt", "src/a.txt"},
        {"a/.", "a"},
        {"a/./../b", "a/../b"},
        {"a//b", "a//b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(itemEntryName(c.enginePath), c.name) << c.enginePath;
    }
}

// Only a folder may come to nothing (the packed folder itself); a file, a link or the content of
// a compressed single file whose name does (an engine that cut a name at a leading NUL gives "")
// is refused rather than left out.
TEST(ItemEntryName, OnlyThePackedFolderMayComeToNothing) {
    struct Case {
        const char* enginePath;
        bool isDir;
        bool isLink;
        const char* name;  // nullptr: refused
    };
    const Case cases[] = {
        {"./", true, false, ""},     {".", true, false, ""},       {"", true, false, ""},
        {"./a", true, false, "a"},   {".", false, false, nullptr}, {"./.", false, false, nullptr},
        {"", false, false, nullptr}, {".", false, true, nullptr},  {"./b.txt", false, false, "b.txt"},
    };
    for (const Case& c : cases) {
        ArchiveItem item;
        item.path = c.enginePath;
        item.isDir = c.isDir;
        item.isLink = c.isLink;
        if (c.name != nullptr) {
            EXPECT_EQ(checkedItemEntryName(item), c.name) << c.enginePath;
            continue;
        }
        try {
            checkedItemEntryName(item);
            ADD_FAILURE() << c.enginePath << ": accepted";
        } catch (const Corrupted& error) {
            EXPECT_EQ(std::string(error.what()),
                      std::string("corrupted archive: bad entry path: ") + c.enginePath);
        }
    }
}

}  // namespace
}  // namespace kiv::engine
