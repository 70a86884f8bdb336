// RAR archives split into volumes: read through the whole set whichever volume is opened, and never
// through a link.
#include <gtest/gtest.h>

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

// Opens multi-volume RAR sets through Reader and checks what extraction leaves on disk, against
// bsdtar's trees for the solid set and against the entry sizes for the RAR 4 set. The solid set of
// four volumes serves three tests: opened at each volume in turn, copied under the older names,
// and with its third volume replaced by a symbolic link.
constexpr const char* kSolidSet = "test_read_format_rar5_multiarchive_solid";

// The solid set holds the files of three single archives of the suite.
std::map<std::string, test::Bytes> solidSetContent() {
    std::map<std::string, test::Bytes> content;
    for (const char* single : {"test_read_format_rar5_blake2.rar", "test_read_format_rar5_solid.rar",
                               "test_read_format_rar5_arm.rar"}) {
        // merge() leaves an existing key alone, so a path found in two of the archives would keep
        // the content of the first.
        content.merge(test::bsdtarSnapshot(single));
    }
    return content;
}

// The zero in ".part0" is fixed, so count must stay below 10. Returns the path of the copied first
// volume.
fs::path copyVolumes(const fs::path& folder, const std::string& set, int count) {
    fs::create_directories(folder);
    for (int n = 1; n <= count; ++n) {
        const std::string name = set + ".part0" + std::to_string(n) + ".rar";
        fs::copy_file(test::rarSample(name), folder / name);
    }
    return folder / (set + ".part01.rar");
}

TEST(RarVolumes, AnyVolumeOfASetReadsTheWholeSet) {
    const auto expected = solidSetContent();
    for (int opened = 1; opened <= 4; ++opened) {
        SCOPED_TRACE(opened);
        test::TempDir dir;
        Reader reader(test::rarSample(std::string(kSolidSet) + ".part0" + std::to_string(opened) + ".rar"),
                      "", 0);
        EXPECT_EQ(reader.entries().size(), 9u);
        reader.extractAll(dir / "out", {});
        EXPECT_EQ(test::snapshot(dir / "out"), expected);
    }
}

TEST(RarVolumes, OldStyleNamesRarThenR00) {
    test::TempDir dir;
    // The same set under the names of the older naming: x.rar, x.r00, x.r01, x.r02.
    const char* names[] = {"set.rar", "set.r00", "set.r01", "set.r02"};
    for (int n = 1; n <= 4; ++n) {
        // Volume n takes names[n - 1]: part01 becomes set.rar and part04 becomes set.r02.
        fs::copy_file(test::rarSample(std::string(kSolidSet) + ".part0" + std::to_string(n) + ".rar"),
                      dir / names[n - 1]);
    }
    for (const char* opened : {"set.rar", "set.r01"}) {
        SCOPED_TRACE(opened);
        Reader reader(dir / opened, "", 0);
        // A folder for each opened name keeps files of the first pass from hiding a failure of the
        // second.
        reader.extractAll(dir / "out" / opened, {});
        EXPECT_EQ(test::snapshot(dir / "out" / opened), solidSetContent());
    }
}

TEST(RarVolumes, AVolumeStandingAsALinkEndsTheSet) {
    test::TempDir dir;
    const fs::path first = copyVolumes(dir / "set", kSolidSet, 4);
    const std::string third = std::string(kSolidSet) + ".part03.rar";
    // The volume is moved out and linked back under its own name, so its bytes can still be
    // reached and only the link itself can end the set.
    fs::rename(dir / "set" / third, dir / third);
    std::error_code error;
    fs::create_symlink(dir / third, dir / "set" / third, error);
    if (error) {
        GTEST_SKIP() << "no symbolic links here: " << error.message();
    }
    // Stays in place if nothing is thrown, and then fails the prefix check below with a readable
    // text.
    std::string failure = "(no error)";
    try {
        Reader reader(first, "", 0);
        reader.extractAll(dir / "out", {});
    } catch (const KivError& e) {
        failure = e.what();
    }
    // rfind() with position 0 matches only at the start, so this tests for a prefix; the rest of
    // the message is left open.
    EXPECT_EQ(failure.rfind("corrupted archive: ", 0), 0u) << failure;
    // Whatever came before the missing volume may be there; the files the link's volume holds
    // parts of are not.
    EXPECT_FALSE(fs::exists(dir / "out" / "elf-Linux-ARMv7-ls"));
}

TEST(RarVolumes, RarFourSetsOfManyVolumes) {
    test::TempDir dir;
    Reader reader(test::rarSample("test_rar_multivolume_uncompressed_files.part01.rar"), "", 0);
    EXPECT_GT(reader.entries().size(), 10u);
    reader.extractAll(dir / "out", {});
    std::uint64_t files = 0;
    for (const Entry& entry : reader.entries()) {
        if (!entry.isDir && fs::is_regular_file(dir / "out" / entry.name)) {
            ++files;
            EXPECT_EQ(fs::file_size(dir / "out" / entry.name), entry.size) << entry.name;
        }
    }
    // Entries without a regular file on disk are passed over above, so this count keeps the loop
    // from succeeding with hardly anything compared.
    EXPECT_GT(files, 5u);
}

}  // namespace
}  // namespace kiv::any
