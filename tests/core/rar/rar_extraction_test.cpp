// Real RAR 4 and RAR 5 archives through the uniform reader: what they list and what they extract,
// compared with what libarchive's own bsdtar extracts from them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "any/reader.h"
#include "common/file_times.h"
#include "common/paths.h"
#include "support/temp_dir.h"
#include "support/tree.h"
#include "tests/core/rar/rar_samples.h"

namespace kiv::any {
namespace {

namespace fs = std::filesystem;

struct Sample {
    const char* name;
    // Printed when the comparison fails, to show at once which feature of the format is affected.
    const char* what;  // what the sample has that others do not
};

const Sample kSamples[] = {
    {"test_read_format_rar_compress_normal.rar", "RAR 4, several files and folders, an empty one"},
    {"test_read_format_rar_compress_best.rar", "RAR 4 at its best compression"},
    {"test_read_format_rar_binary_data.rar", "RAR 4, a megabyte of noise"},
    {"test_read_format_rar_filter.rar", "RAR 4 with the x86 filter of program files"},
    {"test_read_format_rar_unicode.rar", "RAR 4, Japanese names"},
    {"test_read_format_rar_windows.rar", "RAR 4 made on Windows, with Win32 attributes"},
    {"test_read_format_rar5_arm.rar", "RAR 5 with the ARM filter"},
    {"test_read_format_rar5_blake2.rar", "RAR 5 checked with BLAKE2"},
    {"test_read_format_rar5_multiple_files.rar", "RAR 5, several files"},
    {"test_read_format_rar5_multiple_files_solid.rar", "RAR 5, several files, solid"},
    {"test_read_format_rar5_solid.rar", "RAR 5 solid"},
    {"test_read_format_rar5_win32.rar", "RAR 5 with Win32 attributes and a folder"},
    {"test_read_format_rar5_stored_manyfiles.rar", "RAR 5 stored"},
    {"test_read_format_rar5_fileattr.rar", "RAR 5, read-only, hidden and system files and folders"},
};

// Carries nothing but the parameter; each sample becomes a test of its own.
class RarSamples : public ::testing::TestWithParam<Sample> {};

// The check goes two ways: the extracted tree must equal the one from bsdtar, and the list of
// entries must agree with that tree in names, sizes and times.
TEST_P(RarSamples, ExtractWhatBsdtarExtractsAndListWhatTheyExtract) {
    const Sample& sample = GetParam();
    test::TempDir dir;
    Reader reader(test::rarSample(sample.name), "", 0);
    EXPECT_EQ(reader.summary().format, Format::Rar);
    EXPECT_FALSE(reader.summary().encrypted);
    reader.extractAll(dir / "out", {});
    const auto extracted = test::snapshot(dir / "out");
    // Whole snapshots are compared, so an extra file fails the test just as a lost or changed one
    // does.
    EXPECT_EQ(extracted, test::bsdtarSnapshot(sample.name)) << sample.what;

    // One list: each file and folder extracted is an entry of that name, of that size.
    std::uint64_t files = 0;
    for (const Entry& entry : reader.entries()) {
        if (entry.isDir) {
            // Snapshot keys of folders end in a slash, while entry names do not, so it is added
            // for the lookup.
            EXPECT_TRUE(extracted.contains(entry.name + "/")) << entry.name;
            continue;
        }
        const auto file = extracted.find(entry.name);
        if (file == extracted.end()) {
            continue;  // a link, which is not made
        }
        // Counts the files really compared. A listing in which each entry took one of the two
        // early exits would otherwise pass without checking anything.
        ++files;
        EXPECT_EQ(file->second.size(), entry.size) << entry.name;
        EXPECT_NE(entry.mtimeMs, 0) << entry.name;
        // Compared in whole seconds, so a time that loses its milliseconds on the way to disk
        // still matches: 1700000000999 and 1700000000000 both give 1700000000.
        EXPECT_EQ(fileTimeMs(dir / "out" / pathFromUtf8(entry.name)) / 1000, entry.mtimeMs / 1000)
            << entry.name;
    }
    EXPECT_GT(files, 0u);
}

INSTANTIATE_TEST_SUITE_P(LibarchiveTestSuite, RarSamples, ::testing::ValuesIn(kSamples),
                         [](const auto& param) {
                             // Turns "test_read_format_rar5_arm.rar" into "rar5_arm". GoogleTest
                             // allows only letters, digits and underscores in these names, so the
                             // dot has to go. Each sample must begin with the prefix and end in a
                             // four-character extension.
                             std::string label = param.param.name;
                             label = label.substr(std::string("test_read_format_").size());
                             label.resize(label.size() - 4);
                             return label;
                         });

// Names are matched by whole path components. Selecting a file also makes the folders above it,
// but not its neighbours.
TEST(RarSelection, ANameSelectsItsEntryAndEverythingBelowIt) {
    const char* sample = "test_read_format_rar_compress_normal.rar";
    const auto all = test::bsdtarSnapshot(sample);
    struct Case {
        std::vector<std::string> names;
        std::set<std::string> expected;  // snapshot keys
    };
    // The last case is the start of "testdir" but not a component of its own, so it selects
    // nothing.
    const Case cases[] = {
        {{"testdir"}, {"testdir/", "testdir/LibarchiveAddingTest.html", "testdir/test.txt"}},
        {{"testdir/test.txt"}, {"testdir/", "testdir/test.txt"}},
        {{"testemptydir", "LibarchiveAddingTest.html"}, {"testemptydir/", "LibarchiveAddingTest.html"}},
        {{"testdi"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.front());
        test::TempDir dir;
        Reader reader(test::rarSample(sample), "", 0);
        reader.extractEntries(c.names, dir / "out", {});
        // The destination is created only when something is selected, so an empty selection leaves
        // no folder behind.
        EXPECT_EQ(fs::exists(dir / "out"), !c.expected.empty()) << "nothing selected, nothing made";
        if (c.expected.empty()) {
            continue;
        }
        const auto extracted = test::snapshot(dir / "out");
        std::set<std::string> names;
        for (const auto& [name, bytes] : extracted) {
            names.insert(name);
            // The content must be the same as in a full extraction. at() throws for a name that
            // bsdtar did not extract, which fails the test as well.
            EXPECT_EQ(bytes, all.at(name)) << name;
        }
        // Set equality also catches entries that were extracted without being selected.
        EXPECT_EQ(names, c.expected);
    }
}

}  // namespace
}  // namespace kiv::any
