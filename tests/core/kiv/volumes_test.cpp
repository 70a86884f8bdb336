/*
 * Checks how an archive is stored as one file or as numbered volumes, and how it is read back as
 * one run of bytes. ArchiveOut cuts what it is given into volumes and puts them under their final
 * names in finish(); after abort() or destruction without finish() the older files must be as they
 * were. ArchiveIn takes the base name or any volume's name, finds the rest of the set, and can
 * instead be limited to a region inside a larger file. Both sides depend on volumeFileName for the
 * names, and most tests inspect the folder itself to see what was left or removed.
 */
#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/paths.h"
#include "common/volume_names.h"
#include "kiv/archive_in.h"
#include "kiv/archive_out.h"
#include "support/files.h"
#include "support/resource_limit.h"
#include "support/temp_dir.h"

namespace kiv {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

void writeAll(ArchiveOut& out, const Bytes& bytes) {
    out.write(bytes.data(), bytes.size());
}

// Stops at the first missing number, so a volume after a gap is not counted, and the result is
// empty when there is no .001.
std::vector<std::uint64_t> volumeSizes(const fs::path& base) {
    std::vector<std::uint64_t> sizes;
    for (int n = 1; fs::exists(volumeFileName(base, n)); ++n) {
        sizes.push_back(fs::file_size(volumeFileName(base, n)));
    }
    return sizes;
}

// Numbers are padded to three digits but never cut, so 1000 keeps all four. An extension is
// numeric when it is non-empty and all digits, and dots in folder names do not count. "photo.2024"
// passes too, so the name alone cannot prove that a file is a volume.
TEST(VolumeNames, PaddingAndNumericExtensions) {
    EXPECT_EQ(volumeFileName("d/x.kiv", 1), fs::path("d/x.kiv.001"));
    EXPECT_EQ(volumeFileName("x.kiv", 42), fs::path("x.kiv.042"));
    EXPECT_EQ(volumeFileName("x.kiv", 1000), fs::path("x.kiv.1000"));
    EXPECT_TRUE(isNumericExtension("x.kiv.001"));
    EXPECT_TRUE(isNumericExtension("photo.2024"));
    EXPECT_FALSE(isNumericExtension("x.kiv"));
    EXPECT_FALSE(isNumericExtension("x.01a"));
    EXPECT_FALSE(isNumericExtension("x."));
    EXPECT_FALSE(isNumericExtension("dir.001/x"));
}

struct SplitCase {
    std::size_t bytes;
    std::vector<std::uint64_t> volumes;
};

// 200000 is 3 x 65536 + 3392, hence four volumes. 131072 is exactly two, and a third must not
// appear: a new volume may be opened only once there is a byte to put in it.
TEST(ArchiveOut, CutsAtExactVolumeSizesWithoutAnEmptyLastVolume) {
    const SplitCase cases[] = {{131072, {65536, 65536}},
                               {131073, {65536, 65536, 1}},
                               {200000, {65536, 65536, 65536, 3392}},
                               {1, {1}}};
    for (const auto& c : cases) {
        test::TempDir dir;
        ArchiveOut out(dir / "x.kiv", 65536);
        const Bytes data = test::randomBytes(c.bytes);
        // In uneven pieces, so a write crosses volume boundaries.
        for (std::size_t at = 0; at < data.size(); at += 10007) {
            out.write(data.data() + at, std::min<std::size_t>(10007, data.size() - at));
        }
        out.finish();
        EXPECT_EQ(out.total(), c.bytes);
        EXPECT_EQ(volumeSizes(dir / "x.kiv"), c.volumes) << c.bytes;
        // A split archive leaves nothing under the plain name, yet that name is enough for
        // ArchiveIn to find the volumes. The two zeros mean the whole archive and not a region
        // inside a file.
        EXPECT_FALSE(fs::exists(dir / "x.kiv"));

        ArchiveIn in(dir / "x.kiv", 0, 0);
        Bytes back(c.bytes);
        in.readAt(0, back.data(), back.size());
        EXPECT_EQ(back, data);
    }
}

TEST(ArchiveOut, StaleVolumesAreRemovedUpToTheFirstGap) {
    test::TempDir dir;
    for (int n = 1; n <= 5; ++n) {
        test::writeFile(volumeFileName(dir / "x.kiv", n), std::string("old"));
    }
    {
        ArchiveOut out(dir / "x.kiv", 65536);
        // The older set stays whole until the new one is.
        EXPECT_EQ(test::readFile(volumeFileName(dir / "x.kiv", 5)), (Bytes{'o', 'l', 'd'}));
        writeAll(out, Bytes(10, 1));
        out.finish();
    }
    // The new set is a single volume of 10 bytes, so the old .002 to .005 must be gone; left in
    // place, they would be read as its continuation.
    EXPECT_EQ(volumeSizes(dir / "x.kiv"), std::vector<std::uint64_t>{10});

    // Number 3 is missing, so the removal stops there: .002 goes, while .004 and .005 stay.
    for (int n : {1, 2, 4, 5}) {
        test::writeFile(volumeFileName(dir / "y.kiv", n), std::string("old"));
    }
    ArchiveOut out(dir / "y.kiv", 65536);
    writeAll(out, Bytes(10, 1));
    out.finish();
    EXPECT_FALSE(fs::exists(volumeFileName(dir / "y.kiv", 2)));
    EXPECT_TRUE(fs::exists(volumeFileName(dir / "y.kiv", 4)));
    EXPECT_TRUE(fs::exists(volumeFileName(dir / "y.kiv", 5)));
}

TEST(ArchiveOut, ASplitWriteRemovesAnOlderSetsLeftoversAndSingleFile) {
    test::TempDir dir;
    const auto base = dir / "x.kiv";
    test::writeFile(base, std::string("an older single-file archive"));
    test::writeFile(volumeFileName(base, 1), std::string("old"));
    test::writeFile(volumeFileName(base, 2), std::string("old"));
    test::writeFile(volumeFileName(base, 4), std::string("old"));  // after a gap at 3
    {
        // The new set has three volumes, so the old .004 would follow it directly.
        ArchiveOut out(base, 65536);
        // Written again once the constructor has run, so the file is there whatever the
        // constructor did, and its removal has to come from the writing or from finish().
        test::writeFile(volumeFileName(base, 4), std::string("old"));
        writeAll(out, Bytes(65536 * 2 + 5, 2));
        out.finish();
    }
    // The older single file has to go as well, or the same base name would stand for two different
    // archives.
    EXPECT_FALSE(fs::exists(base));
    EXPECT_EQ(volumeSizes(base), (std::vector<std::uint64_t>{65536, 65536, 5}));
}

// A volume size of 0 means one plain file. The old 1000 bytes are replaced and not overwritten at
// the front, which would leave 990 stale bytes behind the 10 new ones.
TEST(ArchiveOut, SingleFileLeavesVolumesAloneAndTruncates) {
    test::TempDir dir;
    test::writeFile(dir / "x.kiv", test::randomBytes(1000));
    test::writeFile(dir / "x.kiv.001", std::string("keep"));
    ArchiveOut out(dir / "x.kiv", 0);
    writeAll(out, Bytes(10, 3));
    out.finish();
    EXPECT_EQ(fs::file_size(dir / "x.kiv"), 10u);
    EXPECT_EQ(test::readFile(dir / "x.kiv.001"), (Bytes{'k', 'e', 'e', 'p'}));
}

// The data fills three volumes. An empty folder afterwards shows that files under temporary names
// are gone too, not just those with final names.
TEST(ArchiveOut, AbortDeletesEveryCreatedFile) {
    test::TempDir dir;
    ArchiveOut out(dir / "x.kiv", 65536);
    writeAll(out, Bytes(65536 * 3, 4));
    out.abort();
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// The new files are written beside the old ones and renamed into place only by finish: a write
// that is aborted, or never finished, leaves an older archive of the same name as it was.
TEST(ArchiveOut, AnUnfinishedWriteLeavesTheOlderArchiveAsItWas) {
    // Both layouts run against the same three older files, a single file and two volumes, and both
    // ways of giving up are tried: abort() and plain destruction.
    for (const std::uint64_t volumeSize : {std::uint64_t{0}, std::uint64_t{65536}}) {
        for (const bool aborted : {true, false}) {
            test::TempDir dir;
            const auto base = dir / "x.kiv";
            const std::vector<fs::path> older = {base, volumeFileName(base, 1), volumeFileName(base, 2)};
            for (const auto& path : older) {
                test::writeFile(path, std::string("old"));
            }
            {
                ArchiveOut out(base, volumeSize);
                writeAll(out, Bytes(65536 * 3, 4));
                // Three older files plus the new ones: one in single-file mode makes 4, and 3 x
                // 65536 bytes in volumes of 65536 make three more, 6 in all.
                EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()),
                          volumeSize == 0 ? 4 : 6)
                    << "written beside the older files";
                if (aborted) {
                    out.abort();
                }
            }
            EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 3)
                << volumeSize << (aborted ? " aborted" : " destroyed");
            for (const auto& path : older) {
                EXPECT_EQ(test::readFile(path), (Bytes{'o', 'l', 'd'})) << path;
            }
        }
    }
}

// The folder "missing" is not created on the way. The failure has to come from the constructor,
// before a byte is written, and name the path that was asked for.
TEST(ArchiveOut, CannotCreate) {
    test::TempDir dir;
    try {
        ArchiveOut out(dir / "missing" / "x.kiv", 0);
        FAIL();
    } catch (const KivError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "cannot create archive file: " + toUtf8Generic(dir / "missing" / "x.kiv"));
    }
}

#ifndef _WIN32
TEST(ArchiveOut, AFullDiskAtAVolumeSwitchIsReported) {
    test::TempDir dir;
    // Each file may hold 65586 bytes, a volume 65636: the stream's buffer still holds the volume's
    // last bytes when the next volume begins, so only the switch can notice that they were lost.
    test::ResourceLimit limit(RLIMIT_FSIZE, 65586);
    try {
        ArchiveOut out(dir / "x.kiv", 65636);
        writeAll(out, Bytes(65536, 5));  // large: goes to the file at once
        // 65536 + 10 x 10 = 65636 fills the first volume exactly. Its last 50 bytes lie beyond the
        // limit of 65586 and cannot reach the file.
        for (int i = 0; i < 10; ++i) {
            writeAll(out, Bytes(10, 5));  // small: stays in the buffer
        }
        writeAll(out, Bytes(14, 5));  // opens the second volume
        out.finish();
        FAIL() << "the full disk went unnoticed";
    } catch (const KivError& e) {
        EXPECT_STREQ(e.what(), "write failed (disk full?)");
    }
}
#endif

TEST(ArchiveIn, FindsVolumesFromAnyMember) {
    test::TempDir dir;
    const auto base = dir / "x.kiv";
    test::writeFile(volumeFileName(base, 1), std::string("abc"));
    test::writeFile(volumeFileName(base, 2), std::string("defg"));
    for (const fs::path& opened : {base, volumeFileName(base, 1), volumeFileName(base, 2)}) {
        ArchiveIn in(opened, 0, 0);
        EXPECT_EQ(in.files().size(), 2u);
        EXPECT_EQ(in.total(), 7u);
        // Reads "bc" from the first volume and "de" from the second; the zeroed fifth byte ends
        // the string for the comparison.
        char text[5] = {};
        in.readAt(1, reinterpret_cast<std::uint8_t*>(text), 4);  // across the boundary
        EXPECT_STREQ(text, "bcde");
    }
}

TEST(ArchiveIn, SingleFilesAndMissingArchives) {
    test::TempDir dir;
    test::writeFile(dir / "photo.2024", std::string("12345"));
    // The extension is numeric, but there is no photo.001 beside it, so the file must be opened as
    // itself and not as volume 2024 of a set.
    EXPECT_EQ(ArchiveIn(dir / "photo.2024", 0, 0).files(), std::vector<fs::path>{dir / "photo.2024"});

    test::writeFile(dir / "y.kiv.001", std::string("only"));
    // One volume alone is a complete set and is found from the plain name.
    EXPECT_EQ(ArchiveIn(dir / "y.kiv", 0, 0).files().size(), 1u);

    try {
        ArchiveIn in(dir / "none.kiv", 0, 0);
        FAIL();
    } catch (const KivError& e) {
        EXPECT_EQ(std::string(e.what()), "archive not found: " + toUtf8Generic(dir / "none.kiv"));
    }
}

// An empty volume adds no bytes, so joining the files would hide it. It has to be refused by name,
// even with a good volume after it.
TEST(ArchiveIn, EmptyVolume) {
    test::TempDir dir;
    test::writeFile(dir / "x.kiv.001", std::string("abc"));
    test::writeFile(dir / "x.kiv.002", std::string());
    test::writeFile(dir / "x.kiv.003", std::string("abc"));
    try {
        ArchiveIn in(dir / "x.kiv", 0, 0);
        FAIL();
    } catch (const Corrupted& e) {
        EXPECT_EQ(std::string(e.what()),
                  "corrupted archive: empty volume: " + toUtf8Generic(dir / "x.kiv.002"));
    }
}

TEST(ArchiveIn, ReadsPastTheEndFail) {
    test::TempDir dir;
    test::writeFile(dir / "a", std::string("abc"));
    ArchiveIn in(dir / "a", 0, 0);
    std::uint8_t buffer[4];
    // The file has 3 bytes: the first read starts right at the end, and the second starts inside
    // but would need bytes 1 to 4.
    EXPECT_THROW(in.readAt(3, buffer, 1), Corrupted);
    EXPECT_THROW(in.readAt(1, buffer, 4), Corrupted);
    in.readAt(99, buffer, 0);  // nothing asked, nothing checked
}

struct RegionCase {
    std::uint64_t fileSize;
    std::uint64_t offset;
    std::uint64_t length;
    bool opens;
};

// A region may end exactly at the end of the file: 50 + 1000 fits in 1050 bytes but not in 1049.
// The two huge rows wrap in 64 bits, to 989 and to 4, and would pass a check on the plain sum.
TEST(ArchiveIn, EmbeddedRegionBounds) {
    const RegionCase cases[] = {{1049, 50, 1000, false},
                                {1050, 50, 1000, true},
                                {1050, 0, 1050, true},
                                {1050, 1051, 1, false},
                                {1050, UINT64_MAX - 10, 1000, false},
                                {1050, 10, UINT64_MAX - 5, false}};
    for (const auto& c : cases) {
        test::TempDir dir;
        const Bytes data = test::randomBytes(c.fileSize);
        test::writeFile(dir / "setup.exe", data);
        if (!c.opens) {
            try {
                ArchiveIn in(dir / "setup.exe", c.offset, c.length);
                ADD_FAILURE() << c.offset << "+" << c.length;
            } catch (const Corrupted& e) {
                EXPECT_STREQ(e.what(), "corrupted archive: embedded archive region out of range");
            }
            continue;
        }
        ArchiveIn in(dir / "setup.exe", c.offset, c.length);
        EXPECT_EQ(in.total(), c.length);
        std::uint8_t first = 0;
        in.readAt(0, &first, 1);
        // Positions count from the start of the region, so byte 0 is the file's byte at c.offset,
        // and the region's length is the end for reads.
        EXPECT_EQ(first, data[c.offset]);
        EXPECT_THROW(in.readAt(c.length, &first, 1), Corrupted);
    }
}

TEST(ArchiveIn, ThousandsOfVolumesOpenOnDemand) {
    test::TempDir dir;
    const auto base = dir / "many.kiv";
    const int count = 2000;
    Bytes expected;
    for (int n = 1; n <= count; ++n) {
        // The volume number is the seed, so the contents differ and a volume read out of order
        // would show.
        const Bytes piece = test::randomBytes(7, n);
        test::writeFile(volumeFileName(base, n), piece);
        expected.insert(expected.end(), piece.begin(), piece.end());
    }
#ifndef _WIN32
    // Fewer handles than volumes: every volume must still be readable.
    test::ResourceLimit limit(RLIMIT_NOFILE, 256);
#endif
    // Opened through a member in the middle, whose four-digit number is past the three-digit
    // padding. The set must still be found from .001 on.
    ArchiveIn in(volumeFileName(base, 1234), 0, 0);
    ASSERT_EQ(in.files().size(), static_cast<std::size_t>(count));
    Bytes back(expected.size());
    in.readAt(0, back.data(), back.size());
    EXPECT_EQ(back, expected);
    std::uint8_t byte = 0;
    in.readAt(3, &byte, 1);  // back to the start after the cache has turned over
    EXPECT_EQ(byte, expected[3]);
}

}  // namespace
}  // namespace kiv
