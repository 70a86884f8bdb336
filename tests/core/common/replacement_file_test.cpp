// Writing a file's new version beside it and putting it in place in one step.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "common/exclusive_files.h"
#include "common/replacement_file.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace kiv {
namespace {

namespace fs = std::filesystem;

// The result is a set because a directory iterator gives no fixed order. Comparing it whole also
// shows any temporary file left behind.
std::set<std::string> names(const fs::path& folder) {
    std::set<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder)) {
        out.insert(entry.path().filename().string());
    }
    return out;
}

TEST(ReplacementFile, TargetIsUntouchedUntilCommitAndThenHoldsTheNewContent) {
    test::TempDir dir;
    const fs::path target = dir / "a.zip";
    test::writeFile(target, std::string("old"));
    ReplacementFile replacement(target);
    // The new version lies in the target's own folder, and so normally on the same file system,
    // which a rename in one step needs.
    EXPECT_EQ(replacement.path().parent_path(), dir.path());
    EXPECT_NE(replacement.path(), target);
    test::writeFile(replacement.path(), std::string("new"));
    EXPECT_EQ(test::readFile(target), test::Bytes({'o', 'l', 'd'}));
    replacement.commit();
    EXPECT_EQ(test::readFile(target), test::Bytes({'n', 'e', 'w'}));
    // After the commit the temporary name is gone as well; only the target remains.
    EXPECT_EQ(names(dir.path()), std::set<std::string>{"a.zip"});
}

TEST(ReplacementFile, IsRemovedWhenNeverCommitted) {
    test::TempDir dir;
    test::writeFile(dir / "a.zip", std::string("old"));
    {
        // The inner scope ends without a commit, so the destructor has to take the half-written
        // file away before the folder is listed.
        ReplacementFile replacement(dir / "a.zip");
        test::writeFile(replacement.path(), std::string("half"));
    }
    EXPECT_EQ(names(dir.path()), std::set<std::string>{"a.zip"});
    EXPECT_EQ(test::readFile(dir / "a.zip"), test::Bytes({'o', 'l', 'd'}));
}

TEST(ReplacementFile, NeverTakesTheNameOfAFileThatIsThere) {
    test::TempDir dir;
    // The names that a fixed scheme would choose belong to the user.
    test::writeFile(dir / "a.kiv.tmp", std::string("mine"));
    ReplacementFile first(dir / "a.kiv");
    // Both objects want the same target and are alive together, so the second has to find a name
    // that the first has not taken.
    ReplacementFile second(dir / "a.kiv");
    EXPECT_NE(first.path(), second.path());
    EXPECT_NE(first.path(), dir / "a.kiv.tmp");
    first.commit();
    EXPECT_EQ(test::readFile(dir / "a.kiv.tmp"), test::Bytes({'m', 'i', 'n', 'e'}));
}

TEST(ReplacementFile, CommitWorksWhenTheTargetDoesNotExistYet) {
    test::TempDir dir;
    ReplacementFile replacement(dir / "new.7z");
    // Nothing was written to path(), yet the commit yields a regular file: the object itself
    // creates the temporary file, and an unwritten one becomes the target.
    replacement.commit();
    EXPECT_TRUE(fs::is_regular_file(dir / "new.7z"));
}

TEST(ExclusiveFiles, CreateOnlyWhereNothingIs) {
    test::TempDir dir;
    EXPECT_TRUE(createNewFile(dir / "f"));
    // An existing name is an ordinary answer of false, while a missing parent folder, below, is an
    // error and throws.
    EXPECT_FALSE(createNewFile(dir / "f"));
    EXPECT_TRUE(createPrivateFolder(dir / "d"));
    EXPECT_FALSE(createPrivateFolder(dir / "d"));
    EXPECT_FALSE(createPrivateFolder(dir / "f"));
    EXPECT_THROW(createNewFile(dir / "missing" / "f"), fs::filesystem_error);
#ifndef _WIN32
    // Only the owner may read, write or enter the folder; group and others get nothing.
    EXPECT_EQ(fs::status(dir / "d").permissions(), fs::perms::owner_all);
    // A planted link is something: it is never followed into a file or folder elsewhere.
    fs::create_symlink(dir / "elsewhere", dir / "link");
    // The link's target does not exist, so an existence check that follows links would report the
    // name as free.
    EXPECT_FALSE(createNewFile(dir / "link"));
    EXPECT_FALSE(createPrivateFolder(dir / "link"));
    EXPECT_FALSE(fs::exists(dir / "elsewhere"));
#endif
}

}  // namespace
}  // namespace kiv
