// RAR archives that must not end in a success: encrypted ones, a wrong password, damaged data, names
// that lead out of the destination, links in the destination, a progress function that stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "any/reader.h"
#include "common/errors.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "support/tree.h"
#include "tests/core/rar/rar_samples.h"

namespace kiv::any {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUnsupported = "encrypted RAR archives are not supported";

// Turns the outcome into text so that a test can compare it in one line. Success gives "(no
// error)", which matches none of the expected messages. Exceptions not derived from std::exception
// pass through.
template <typename Work>
std::string errorOf(Work&& work) {
    try {
        work();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "(no error)";
}

// Looks for regular files only: folders made before a failure are accepted, files are not.
bool holdsAFile(const fs::path& folder) {
    for (const std::string& name : test::listTree(folder)) {
        if (fs::is_regular_file(folder / name)) {
            return true;
        }
    }
    return false;
}

// Entry data encrypted: listed, and refused plainly before anything is written.
TEST(RarEncrypted, EncryptedEntriesListAndAreRefusedAtExtraction) {
    for (const char* sample :
         {"test_read_format_rar_encryption_data.rar", "test_read_format_rar_encryption_partially.rar"}) {
        SCOPED_TRACE(sample);
        test::TempDir dir;
        Reader reader(test::rarSample(sample), "", 0);
        // Listing needs no password here, because the names are readable and only the data is
        // encrypted.
        EXPECT_TRUE(reader.summary().encrypted);
        ASSERT_EQ(reader.entries().size(), 2u);
        EXPECT_EQ(reader.entries()[0].name, "foo.txt");
        EXPECT_EQ(errorOf([&] { reader.extractAll(dir / "out", {}); }), kUnsupported);
        // Extracting selected entries is a separate way in and must give the same refusal as
        // extracting everything.
        EXPECT_EQ(errorOf([&] { reader.extractEntries({"foo.txt"}, dir / "out", {}); }), kUnsupported);
        EXPECT_FALSE(holdsAFile(dir / "out"));
    }
}

// Headers encrypted: the engine lists them with the right password; a wrong one lists nothing,
// which must not pass for an empty archive.
TEST(RarEncrypted, EncryptedHeadersNeedTheRightPasswordToListAndAreNeverExtracted) {
    const fs::path sample = test::rarSample("test_read_format_rar_encryption_header.rar");
    // Besides an empty and an unrelated password, these are the right one with a digit too few and
    // a digit too many, so a near match must fail as well.
    for (const char* password : {"", "wrong", "1234567", "123456789"}) {
        SCOPED_TRACE(password);
        // The error comes from the constructor, so no reader with an empty list can come into
        // being.
        EXPECT_EQ(errorOf([&] { Reader(sample, password, 0); }), "wrong password or corrupted data");
    }
    Reader reader(sample, "12345678", 0);
    EXPECT_TRUE(reader.summary().encrypted);
    ASSERT_EQ(reader.entries().size(), 2u);
    EXPECT_EQ(reader.entries()[0].name, "foo.txt");
    test::TempDir dir;
    // The right password opens the list but does not make extraction possible.
    EXPECT_EQ(errorOf([&] { reader.extractAll(dir / "out", {}); }), kUnsupported);
    // Stricter than holdsAFile: not even a folder may be left.
    EXPECT_TRUE(test::listTree(dir / "out").empty());
}

// RAR 5 lets a header hold more bytes than its fields; such an archive must not list as empty.
TEST(RarHeaders, ExtraBytesInAFileHeaderDoNotHideTheEntry) {
    test::TempDir dir;
    // Appends five zero bytes after the fields of the file header. The entry must still be listed
    // with its name and size unchanged.
    test::writeFile(dir / "extra.rar",
                    test::rar5WithFileHeader("test_read_format_rar5_stored.rar",
                                             [](test::Bytes& header) { header.insert(header.end(), 5, 0); }));
    Reader reader(dir / "extra.rar", "", 0);
    ASSERT_EQ(reader.entries().size(), 1u);
    EXPECT_EQ(reader.entries()[0].name, "helloworld.txt");
    EXPECT_EQ(reader.entries()[0].size, 29u);
}

TEST(RarSafety, NamesThatLeaveTheDestinationAreRefused) {
    test::TempDir dir;
    // "helloworld.txt" and "../../evil.txt" have the same length, so only the name changes.
    test::writeFile(dir / "evil.rar",
                    test::rar5WithFileHeader("test_read_format_rar5_stored.rar", [](test::Bytes& header) {
                        const std::string from = "helloworld.txt";
                        const std::string to = "../../evil.txt";
                        const auto at = std::search(header.begin(), header.end(), from.begin(), from.end());
                        // Stops the edit if the name is not found, since copying to end() would
                        // write past the header.
                        ASSERT_NE(at, header.end());
                        std::copy(to.begin(), to.end(), at);
                    }));
    Reader reader(dir / "evil.rar", "", 0);
    ASSERT_EQ(reader.entries().size(), 1u);
    // The listing shows the name as it is stored; only extraction refuses it.
    EXPECT_EQ(reader.entries()[0].name, "../../evil.txt");
    // The destination lies three folders deep so that a path that climbs out would still end
    // inside the temporary folder: "../../evil.txt" from a/b/out leads to a/evil.txt, which is
    // checked below along with the folder above it.
    EXPECT_EQ(errorOf([&] { reader.extractAll(dir / "a" / "b" / "out", {}); }),
              "corrupted archive: unsafe entry path: ../../evil.txt");
    EXPECT_FALSE(fs::exists(dir / "evil.txt"));
    EXPECT_FALSE(fs::exists(dir / "a" / "evil.txt"));
}

// The sample holds a folder called testdir, and here that name is already a link to outside.
// Writing testdir/test.txt through it would put the file outside the destination.
TEST(RarSafety, ALinkInTheDestinationIsNotFollowed) {
    test::TempDir dir;
    fs::create_directories(dir / "outside");
    fs::create_directories(dir / "out");
    std::error_code error;
    // The overload with an error code does not throw, so a system that does not permit links skips
    // the test instead of failing it.
    fs::create_directory_symlink(dir / "outside", dir / "out" / "testdir", error);
    if (error) {
        GTEST_SKIP() << "no symbolic links here: " << error.message();
    }
    Reader reader(test::rarSample("test_read_format_rar_compress_normal.rar"), "", 0);
    // Only this part of the message is compared, because the text may go on, for instance with a
    // path.
    EXPECT_NE(errorOf([&] { reader.extractAll(dir / "out", {}); }).find("cannot extract through a link"),
              std::string::npos);
    EXPECT_TRUE(test::listTree(dir / "outside").empty());
}

// Damaged data: the error names it, and the file it began is gone.
TEST(RarDamage, ACutShortArchiveFailsAndLeavesNoCutShortFile) {
    for (const char* sample :
         {"test_read_format_rar5_compressed.rar", "test_read_format_rar_binary_data.rar"}) {
        SCOPED_TRACE(sample);
        test::TempDir dir;
        test::Bytes bytes = test::readFile(test::rarSample(sample));
        // Keeps the first two thirds, so the beginning of the archive is intact and the data ends
        // early.
        bytes.resize(bytes.size() * 2 / 3);
        test::writeFile(dir / "cut.rar", bytes);
        // The reader is built inside the call, so the damage may be noticed on opening or during
        // extraction; both must give the same kind of error.
        const std::string error = errorOf([&] {
            Reader reader(dir / "cut.rar", "", 0);
            reader.extractAll(dir / "out", {});
        });
        // rfind with position 0 can match only at the start, so this tests for the prefix.
        EXPECT_EQ(error.rfind("corrupted archive: ", 0), 0u) << error;
        EXPECT_FALSE(holdsAFile(dir / "out"));
    }
}

TEST(RarProgress, ReportsEveryByteAndAThrowingFunctionStopsTheExtractionWithItsException) {
    const fs::path sample = test::rarSample("test_read_format_rar_binary_data.rar");
    test::TempDir dir;
    Reader reader(sample, "", 0);
    std::uint64_t last = 0;
    std::uint64_t total = 0;
    reader.extractAll(dir / "whole", [&](std::uint64_t done, std::uint64_t all) {
        // Progress may repeat a value but must not go back.
        EXPECT_GE(done, last);
        last = done;
        total = all;
    });
    EXPECT_EQ(total, reader.summary().totalSize);
    // The last report must reach the total, so a finished extraction ends at the full size and not
    // just short of it.
    EXPECT_EQ(last, total);

    // Not derived from std::exception, so it arrives unchanged only if nothing on the way catches
    // it and turns it into another error.
    struct Stop {};
    EXPECT_THROW(reader.extractAll(dir / "stopped", [](std::uint64_t, std::uint64_t) { throw Stop{}; }),
                 Stop);
    EXPECT_FALSE(holdsAFile(dir / "stopped")) << "no file cut short";
    // The same for the program's own exception for a cancel, which must not come out as a damaged
    // archive.
    EXPECT_THROW(reader.extractAll(dir / "canceled", [](std::uint64_t, std::uint64_t) { throw Canceled(); }),
                 Canceled);
    EXPECT_FALSE(holdsAFile(dir / "canceled"));
}

}  // namespace
}  // namespace kiv::any
