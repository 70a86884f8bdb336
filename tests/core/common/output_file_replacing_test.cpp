// An extracted file and the file that stood at its name before: the old one is replaced only by a
// complete new one, and nothing of a failed one stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "common/errors.h"
#include "common/output_file.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "support/tree.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace kiv {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

const Bytes kOld = {'o', 'l', 'd'};
const Bytes kNew = test::randomBytes(300000, 5);  // more than one buffer's worth

TEST(OutputFile, AFileThatIsThereKeepsItsContentUntilTheNewOneIsClosed) {
    test::TempDir dir;
    const fs::path target = dir / "a.bin";
    test::writeFile(target, kOld);
    // The second argument is the name used in error messages, as the refusal of a folder further
    // down shows.
    OutputFile out(target, "a.bin");
    out.write(kNew);
    EXPECT_EQ(test::readFile(target), kOld);
    out.close();
    EXPECT_EQ(test::readFile(target), kNew);
    // A single name is left, so the replacement's temporary file is gone as well.
    EXPECT_EQ(test::listTree(dir.path()), std::set<std::string>{"a.bin"});
}

TEST(OutputFile, PartsPlacedInAReplacementReachTheFileOnlyAtClose) {
    test::TempDir dir;
    const fs::path target = dir / "a.bin";
    test::writeFile(target, kOld);
    OutputFile out(target, "a.bin");
    // Space may not be granted. The test then writes the same bytes in order, and the result must
    // be the same.
    const auto space = out.reserve(kNew.size());
    if (space) {
        auto view = space->view(65536, 65536);
        ASSERT_TRUE(view);
        // Fills bytes 65536 to 131071 before the first 65536 have been written, so the parts
        // arrive out of order.
        std::copy(kNew.begin() + 65536, kNew.begin() + 2 * 65536, view->bytes().begin());
    }
    out.write({kNew.data(), 65536});
    if (space) {
        // Moves the write position past the part already placed. Without this the last write would
        // start at 65536 and cover it, instead of at 131072.
        out.skip(65536);
    } else {
        out.write({kNew.data() + 65536, 65536});
    }
    out.write({kNew.data() + 2 * 65536, kNew.size() - 2 * 65536});
    EXPECT_EQ(test::readFile(target), kOld);
    out.close();
    EXPECT_EQ(test::readFile(target), kNew);
    EXPECT_EQ(test::listTree(dir.path()), std::set<std::string>{"a.bin"});
}

TEST(OutputFile, AnUnfinishedFileLeavesWhatWasThere) {
    // newStays tells whether the new content is at the target afterwards. finish is a plain
    // function pointer, so the lambdas below cannot capture anything.
    struct Case {
        const char* label;
        bool existed;
        void (*finish)(OutputFile&);
        bool newStays;
    };
    // Content proved wrong is kept only where nothing stood before; an older file wins over it. A
    // file never closed is dropped in both situations.
    const Case cases[] = {
        {"new, never closed", false, [](OutputFile&) {}, false},
        {"replacing, never closed", true, [](OutputFile&) {}, false},
        {"new, content proved wrong", false, [](OutputFile& out) { out.closeWithoutReplacing(); }, true},
        {"replacing, content proved wrong", true, [](OutputFile& out) { out.closeWithoutReplacing(); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::TempDir dir;
        const fs::path target = dir / "a.bin";
        if (c.existed) {
            test::writeFile(target, kOld);
        }
        {
            // The inner block ends the object's life before the checks, because the clean-up of an
            // unclosed file happens in its destructor.
            OutputFile out(target, "a.bin");
            out.write(kNew);
            c.finish(out);
        }
        if (c.newStays) {
            EXPECT_EQ(test::readFile(target), kNew);
        } else if (c.existed) {
            EXPECT_EQ(test::readFile(target), kOld);
        } else {
            EXPECT_FALSE(fs::exists(target));
        }
        // Also shows that no temporary file remains: the folder holds the target or nothing at
        // all.
        EXPECT_EQ(test::listTree(dir.path()),
                  c.existed || c.newStays ? std::set<std::string>{"a.bin"} : std::set<std::string>{});
    }
}

TEST(OutputFile, AFileOfTheLongestNameIsReplacedToo) {
    test::TempDir dir;
    // The replacement's own name must not grow with the target's.
    const std::string name(250, 'n');
    // Common file systems allow 255 characters in a name, so a temporary name made by adding six
    // or more to these 250 could not be created.
    test::writeFile(dir / name, kOld);
    OutputFile out(dir / name, name);
    out.write(kNew);
    out.close();
    EXPECT_EQ(test::readFile(dir / name), kNew);
    EXPECT_EQ(test::listTree(dir.path()), std::set<std::string>{name});
}

TEST(OutputFile, ANewFileIsWrittenInPlace) {
    test::TempDir dir;
    OutputFile out(dir / "a.bin", "a.bin");
    // Not closed yet, so the listing below shows the file already under its final name.
    out.write(kNew);
    // Many small files are extracted at the cost of one creation each, without a rename.
    EXPECT_EQ(test::listTree(dir.path()), std::set<std::string>{"a.bin"});
    out.close();
    EXPECT_EQ(test::readFile(dir / "a.bin"), kNew);
}

TEST(OutputFile, WhatCannotBeOverwrittenIsNotReplacedEither) {
    test::TempDir dir;
    fs::create_directories(dir / "folder" / "inside");
    try {
        // The constructor itself must refuse, before any content is written.
        OutputFile out(dir / "folder", "folder");
        ADD_FAILURE() << "a folder was replaced";
    } catch (const KivError& e) {
        EXPECT_STREQ(e.what(), "cannot create: folder");
    }
    EXPECT_TRUE(fs::is_directory(dir / "folder" / "inside"));
    // Grows with each file that the Windows part adds, so the final listing fits both platforms.
    std::set<std::string> expected{"folder", "folder/inside"};
#ifdef _WIN32
    // Overwriting in place fails there on read-only, hidden and system files, so replacing them
    // does too (Wine lets the overwrite through, Windows does not).
    const std::pair<const char*, DWORD> kinds[] = {
        {"readonly.txt", FILE_ATTRIBUTE_READONLY},
        {"hidden.txt", FILE_ATTRIBUTE_HIDDEN},
        {"system.txt", FILE_ATTRIBUTE_SYSTEM},
    };
    for (const auto& [name, attribute] : kinds) {
        const fs::path target = dir / name;
        test::writeFile(target, kOld);
        // Set after the content is written, since the attribute could stop that write too.
        ASSERT_TRUE(SetFileAttributesW(target.c_str(), attribute));
        try {
            OutputFile out(target, name);
            ADD_FAILURE() << name << " was replaced";
        } catch (const KivError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("cannot create: ") + name);
        }
        // A read-only file cannot be deleted on Windows, so the attribute is cleared before the
        // temporary folder is removed.
        SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(test::readFile(target), kOld) << name;
        expected.insert(name);
    }
#endif
    EXPECT_EQ(test::listTree(dir.path()), expected) << "no replacement is left behind";
}

#ifndef _WIN32
TEST(OutputFile, AReplacedFileKeepsItsMode) {
    test::TempDir dir;
    const fs::path target = dir / "run.sh";
    test::writeFile(target, kOld);
    // This is 0750, which differs from the usual 0644 of a new file, so a replacement that did not
    // take over the old mode would be noticed.
    const fs::perms mode = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec;
    fs::permissions(target, mode);
    OutputFile out(target, "run.sh");
    out.write(kNew);
    out.close();
    EXPECT_EQ(fs::status(target).permissions(), mode);
}
#endif

}  // namespace
}  // namespace kiv
