/*
 * Runs itemEntryName over a table of engine paths. Backslashes become slashes and elements that
 * are exactly "." vanish, while "..", empty elements and names such as ".hidden" stay: "a/./../b"
 * gives "a/../b", not "b".
 */
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kiv::engine
