// Opening and listing: volumes, records, entry fields, and every failure found before extraction.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include "alz_fixture.h"
#include "common/errors.h"
#include "common/paths.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

#include "support/resource_limit.h"
#endif

namespace kiv {
namespace {

namespace fs = std::filesystem;
using namespace test::alz;
using test::Bytes;
using test::TempDir;

std::vector<std::string> names(const AlzReader& reader) {
    std::vector<std::string> out;
    for (const any::Entry& row : reader.rows()) {
        out.push_back(row.name);
    }
    return out;
}

TEST(AlzListing, WalksEveryRecordKind) {
    AlzImage image;
    // A length of 12 stands for a body of 4 bytes, because the first 8 are not part of it. Both
    // files are listed only if the walk steps over each record by the right amount.
    image.marker()
        .header()
        .extension(12, {1, 2, 3, 4})
        .extension(8, {})
        .extension(3, {})  // lengths up to 8 carry no body
        .file(fileRecord("a.txt", test::textBytes(100)))
        .marker()
        .file(fileRecord("b.txt", test::textBytes(7), kStored))
        .finish();
    TempDir dir;
    const auto reader = openImage(dir, image);
    EXPECT_EQ(names(*reader), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(reader->totalSize(), 107u);
    EXPECT_FALSE(reader->encrypted());
}

TEST(AlzListing, AnythingAfterTheEndRecordOrTheEndOfArchiveIsIgnored) {
    const Bytes garbage = {'P', 'K', 3, 4, 9, 9, 9, 9};
    AlzImage afterEndRecord;
    afterEndRecord.header().file(fileRecord("a", {1})).endRecord().raw(garbage);
    AlzImage afterEnd;
    // The garbage would be reported as a corrupted stream if it were parsed, and the valid record
    // b behind it would be listed if the reader searched on. Neither may happen once an end has
    // been seen.
    afterEnd.header().file(fileRecord("a", {1})).endOfArchive().raw(garbage).file(fileRecord("b", {2}));
    for (const AlzImage* image : {&afterEndRecord, &afterEnd}) {
        TempDir dir;
        EXPECT_EQ(names(*openImage(dir, *image)), std::vector<std::string>{"a"});
    }
}

TEST(AlzListing, ReadsEverySizeFieldWidth) {
    for (const unsigned width : {0u, 1u, 2u, 4u, 8u}) {
        // The lengths suit their width: 200 fits in one byte, 60000 in two, and 70000 needs more
        // than two. Width 0 leaves the size fields out, so that entry must be empty.
        const std::size_t n = width == 0 ? 0 : width == 1 ? 200 : width == 2 ? 60000 : 70000;
        FileRecord r = fileRecord("f", test::textBytes(n), kStored);
        r.width = width;
        AlzImage image;
        image.header().file(r).file(fileRecord("next", {9})).finish();
        TempDir dir;
        const auto reader = openImage(dir, image);
        ASSERT_EQ(reader->rows().size(), 2u) << width;
        EXPECT_EQ(reader->rows()[0].size, r.content.size()) << width;
        // The second name comes out right only if the header before it was measured with the
        // proper width and its data skipped in full.
        EXPECT_EQ(reader->rows()[1].name, "next") << width;
    }
}

TEST(AlzListing, ConvertsNamesAndDropsEmptyOnes) {
    AlzImage image;
    // Backslashes become slashes and trailing separators go. A name made of separators alone
    // leaves nothing, so its entry is dropped, but its data still has to be skipped or the
    // following records would not be found.
    image.header()
        .file(directoryRecord(kHangulCp949 + "\\"))
        .file(fileRecord(kHangulCp949 + "\\" + kFileTxtCp949, test::textBytes(10)))
        .file(fileRecord("/", test::textBytes(10)))     // dropped, its data skipped
        .file(fileRecord("\\\\", test::textBytes(10)))  // dropped too
        .file(fileRecord("dir\\sub//", {1}))
        .file(fileRecord(kDdomCp949, {2}))
        .finish();
    TempDir dir;
    const auto reader = openImage(dir, image);
    // The last name starts with the bytes 8C 63, which code page 949 has and the smaller EUC-KR
    // set lacks, so a decoder for EUC-KR alone would fail here.
    EXPECT_EQ(names(*reader), (std::vector<std::string>{"한글", "한글/파일.txt", "dir/sub", "똠방각하.bin"}));
    EXPECT_TRUE(reader->rows()[0].isDir);
    EXPECT_FALSE(reader->rows()[1].isDir);
}

TEST(AlzListing, DirectoriesCountNothingAndSizesSaturate) {
    const std::uint64_t half = std::uint64_t{1} << 63;
    FileRecord huge1 = fileRecord("h1", {}, kStored);
    huge1.width = 8;
    // Only the size field claims 2^63 bytes, which takes width 8; the payload is empty. Opening
    // still succeeds, because the claim is compared with the real content only during extraction.
    huge1.size = half;
    FileRecord huge2 = huge1;
    huge2.name = "h2";
    AlzImage image;
    image.header().file(directoryRecord("d")).file(fileRecord("x", test::textBytes(3))).finish();
    TempDir dir;
    const auto reader = openImage(dir, image);
    EXPECT_EQ(reader->rows()[0].size, 0u);
    EXPECT_EQ(reader->totalSize(), 3u);

    AlzImage hugeImage;
    hugeImage.header().file(huge1).file(huge2).file(fileRecord("x", {1})).finish();
    TempDir hugeDir;
    const auto hugeReader = openImage(hugeDir, hugeImage);
    EXPECT_EQ(hugeReader->rows()[1].size, half);
    // 2^63 + 2^63 wraps round to 0 in 64 bits, and the third entry would then make the total 1.
    // The sum has to stay at the maximum instead.
    EXPECT_EQ(hugeReader->totalSize(), std::numeric_limits<std::uint64_t>::max());
}

// A file record whose folder bit is set (one flipped bit) would come out as an empty folder, its
// data left out with a success.
TEST(AlzListing, AFolderThatDeclaresDataIsDamage) {
    struct Case {
        const char* what;
        FileRecord record;
    };
    FileRecord sized = directoryRecord("d");
    sized.size = 5;
    FileRecord packed = directoryRecord("d");
    packed.compressedSize = 3;
    packed.payload = test::textBytes(3);
    FileRecord flipped = fileRecord("d", test::textBytes(40), kDeflate);
    flipped.attributes = kDirectoryAttributes;
    const Case cases[] = {
        {"size", sized}, {"compressed size", packed}, {"file with the folder bit", flipped}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AlzImage image;
        image.header().file(c.record).file(fileRecord("x", test::textBytes(3))).finish();
        TempDir dir;
        try {
            openImage(dir, image);
            // ADD_FAILURE and not FAIL, which would return from the test and leave out the
            // remaining cases.
            ADD_FAILURE() << "opened";
        } catch (const Corrupted& error) {
            EXPECT_STREQ(error.what(), "corrupted archive: folder with data: d");
        }
    }
}

TEST(AlzListing, ModificationTimes) {
    // 1710510330 is 2024-03-15 13:45:30 UTC; the archive's time is local, at most 14 hours away.
    const std::int64_t utcMs = 1710510330000;
    FileRecord later = fileRecord("later", {1});
    later.dosTime = kSampleDosTime + 1;  // two seconds on
    FileRecord noMonth = fileRecord("no-month", {1});
    // The day is in bits 16 to 20 and the month in bits 21 to 24. This record and the next three
    // put impossible values there: month 0, month 13, day 0, and zero throughout.
    noMonth.dosTime = kSampleDosTime & ~(0xFu << 21);
    FileRecord month13 = fileRecord("month-13", {1});
    month13.dosTime = (kSampleDosTime & ~(0xFu << 21)) | (13u << 21);
    FileRecord noDay = fileRecord("no-day", {1});
    noDay.dosTime = kSampleDosTime & ~(0x1Fu << 16);
    FileRecord zero = fileRecord("zero", {1});
    zero.dosTime = 0;
    AlzImage image;
    image.header()
        .file(fileRecord("t", {1}))
        .file(later)
        .file(noMonth)
        .file(month13)
        .file(noDay)
        .file(zero)
        .finish();
    TempDir dir;
    const auto reader = openImage(dir, image);
    const auto& rows = reader->rows();
    // The result depends on the time zone of the machine, so the absolute time is only checked to
    // within 14 hours, or 50400000 milliseconds.
    EXPECT_LE(std::abs(rows[0].mtimeMs - utcMs), 14 * 3600 * 1000);
    EXPECT_EQ(rows[0].mtimeMs % 1000, 0);
    EXPECT_EQ(rows[1].mtimeMs - rows[0].mtimeMs, 2000);
    // Impossible dates give 0, not a date carried over into the next year, as mktime would make of
    // month 13.
    for (std::size_t i = 2; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].mtimeMs, 0) << rows[i].name;
    }
}

// The image every split test cuts up: a directory, a Korean file name, and content in three methods.
AlzImage sampleImage() {
    AlzImage image;
    image.header()
        .file(directoryRecord(kHangulCp949))
        .file(fileRecord(kHangulCp949 + "\\" + kFileTxtCp949, test::textBytes(5000)))
        .file(fileRecord("b.bin", test::randomBytes(3000), kStored))
        .file(fileRecord(kDdomCp949, test::textBytes(4000), kBzip2))
        .finish();
    return image;
}

TEST(AlzVolumes, ListsTheSameAtAnySplit) {
    const AlzImage image = sampleImage();
    TempDir single;
    // The unsplit archive is the reference. The count after it keeps the comparison from passing
    // with lists that are equally incomplete, and the size check keeps the cut at 2000 inside the
    // image.
    const std::vector<std::string> expected = names(*openImage(single, image));
    ASSERT_EQ(expected.size(), 4u);
    ASSERT_GT(image.size(), 3000u);
    const std::vector<std::vector<std::size_t>> splits = {
        {2},                  // inside the first signature
        {9, 10, 11},          // inside the first local header, one byte per volume
        {24},                 // inside the first name
        {60, 61, 500, 2000},  // inside data, with an empty volume
        {image.size() - 4},   // before the end of archive
        {image.size()},       // the last volume holds nothing
    };
    for (const auto& cuts : splits) {
        TempDir dir;
        EXPECT_EQ(names(*openImage(dir, image, cuts)), expected) << cuts.front();
    }
}

TEST(AlzVolumes, StopsAtTheFirstMissingVolume) {
    AlzImage image;
    image.header().file(fileRecord("a", test::textBytes(50))).finish();
    TempDir dir;
    // One cut gives archive.alz and archive.a00, so archive.a01 is the gap at which the search has
    // to end.
    writeVolumes(image.bytes(), dir / "archive.alz", {20});
    test::writeFile(dir / "archive.a02", Bytes{1, 2, 3});  // too small to be read, if it were
    const AlzReader reader(dir / "archive.alz", "");
    EXPECT_EQ(names(reader), std::vector<std::string>{"a"});
}

TEST(AlzVolumes, ReadsAtMost999ContinuationVolumes) {
    const Bytes content = test::randomBytes(2000);
    AlzImage image;
    image.header().file(fileRecord("a", content, kStored)).finish();
    std::vector<std::size_t> cuts;
    // Cuts at 1, 2 and so on up to 999: the first 999 volumes hold one byte each and the last
    // continuation holds the rest. Names run from a00 to a99, then b00, so the 999th continuation
    // is j98: nine letters of 100, then 99 under j.
    for (std::size_t at = 1; cuts.size() < 999; ++at) {
        cuts.push_back(at);
    }
    TempDir dir;
    writeVolumes(image.bytes(), dir / "archive.alz", cuts);
    ASSERT_TRUE(fs::exists(dir / "archive.j98"));
    test::writeFile(dir / "archive.j99", Bytes{1, 2, 3});  // the 1000th would be refused as too small
    const AlzReader reader(dir / "archive.alz", "");
    EXPECT_EQ(names(reader), std::vector<std::string>{"a"});
    // Far more volumes than stay open at once: the early ones are opened again.
    reader.extractAll(dir / "out", {});
    EXPECT_EQ(test::readFile(dir / "out" / "a"), content);
}

// Works inside another folder for the lifetime of the object.
class WorkingDirectory {
  public:
    // The current folder belongs to the whole process. The old one is stored before the change is
    // made, so if entering path throws, nothing has to be restored.
    explicit WorkingDirectory(const fs::path& path) : previous_(fs::current_path()) {
        fs::current_path(path);
    }
    ~WorkingDirectory() { fs::current_path(previous_); }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

  private:
    fs::path previous_;
};

TEST(AlzVolumes, AShortPathIsNotSearchedForVolumes) {
    AlzImage image;
    image.header().file(fileRecord("a", {1})).finish();
    TempDir dir;
    test::writeFile(dir / "abc", image.bytes());
    test::writeFile(dir / "a00", Bytes{1, 2, 3});  // "abc" minus three characters, plus "a00"
    // Declared after dir and therefore destroyed first: the process has left the folder by the
    // time dir goes away.
    const WorkingDirectory inside(dir.path());
    // The path has to be this short itself, which is why the working folder is changed. With the
    // directory in front, more than three characters would be there to take the ending from.
    const AlzReader reader("abc", "");
    EXPECT_EQ(names(reader), std::vector<std::string>{"a"});
}

TEST(AlzOpening, MissingArchive) {
    TempDir dir;
    const fs::path missing = dir / "missing.alz";
    try {
        AlzReader reader(missing, "");
        FAIL();
    } catch (const Corrupted&) {
        // Corrupted derives from KivError, so its handler has to come first to be reached. A
        // missing file must not be reported as damage.
        FAIL() << "not a kiv::Corrupted";
    } catch (const KivError& e) {
        EXPECT_EQ(std::string(e.what()), "archive not found: " + toUtf8Generic(missing));
    }
}

TEST(AlzOpening, VolumeThatCannotBeOpened) {
#ifdef _WIN32
    GTEST_SKIP() << "provoked through the POSIX limit on open files";
#else
    AlzImage image;
    image.header().file(fileRecord("a", test::textBytes(50))).finish();
    TempDir dir;
    writeVolumes(image.bytes(), dir / "archive.alz", {20});
    // Room for exactly one more open file: the first volume opens, its continuation cannot.
    const int probe = open("/dev/null", O_RDONLY);
    // open returns the lowest free number, so all numbers below probe are taken. A limit of probe
    // + 1 allows numbers up to probe: with probe 5 the limit is 6, the first volume gets 5, and
    // its continuation would need 6.
    ASSERT_GE(probe, 0);
    close(probe);
    std::string error;
    {
        const test::ResourceLimit limit(RLIMIT_NOFILE, static_cast<rlim_t>(probe) + 1);
        try {
            AlzReader reader(dir / "archive.alz", "");
        } catch (const KivError& e) {
            error = e.what();
        }
    }
    EXPECT_EQ(error, "cannot open: " + toUtf8Generic(dir / "archive.a00"));
#endif
}

struct BrokenImage {
    const char* what;
    AlzImage image;
    std::vector<std::size_t> cuts;
    const char* message;
};

std::vector<BrokenImage> brokenImages() {
    // The upper four bits of the descriptor give the width of the size fields: 0x30 asks for 3 and
    // 0xF0 for 15, while the valid widths are 0, 1, 2, 4 and 8.
    const auto withDescriptor = [](std::uint8_t descriptor) {
        FileRecord r = fileRecord("a", {1});
        r.descriptor = descriptor;
        return AlzImage().header().file(r).finish();
    };
    // The name really has n bytes, so the length itself is what gets refused: 0, or 4097 as the
    // first value above the limit of 4096.
    const auto withNameLength = [](std::size_t n) {
        FileRecord r = fileRecord(std::string(n, 'n'), {1});
        r.nameLength = static_cast<std::uint16_t>(n);
        return AlzImage().header().file(r).finish();
    };
    FileRecord implausible = fileRecord("a", {1}, kStored);
    implausible.width = 8;
    // 2^40 does not fit in four bytes, hence width 8. It exceeds the size of the archive, which is
    // enough to refuse it at opening, before any data is read.
    implausible.compressedSize = std::uint64_t{1} << 40;
    const AlzImage complete = AlzImage().header().file(fileRecord("a", test::textBytes(20))).finish();
    const Bytes cutHeader(complete.bytes().begin(), complete.bytes().begin() + 20);

    return {
        {"empty file", AlzImage(), {}, "not an ALZ archive"},
        {"three bytes", AlzImage().raw({'A', 'L', 'Z'}), {}, "not an ALZ archive"},
        {"another format", AlzImage().raw({'P', 'K', 3, 4, 0, 0, 0, 0}), {}, "not an ALZ archive"},
        {"entry before the header", AlzImage().file(fileRecord("a", {1})).finish(), {}, "not an ALZ archive"},
        {"no header at all", AlzImage().marker().endOfArchive(), {}, "not an ALZ archive"},
        {"unknown record",
         AlzImage().header().raw({'X', 'L', 'Z', 1, 0, 0, 0, 0}),
         {},
         "corrupted ALZ stream"},
        {"width nibble 3", withDescriptor(0x30), {}, "invalid size field width"},
        {"width nibble 15", withDescriptor(0xF0), {}, "invalid size field width"},
        {"name length 0", withNameLength(0), {}, "invalid filename length"},
        {"name length 4097", withNameLength(4097), {}, "invalid filename length"},
        {"compressed size beyond the archive",
         AlzImage().header().file(implausible).finish(),
         {},
         "implausible entry size"},
        {"header cut off", AlzImage().raw(cutHeader), {}, "unexpected end of archive"},
    };
}

TEST(AlzOpening, EveryDamageFoundWhileParsing) {
    for (const BrokenImage& broken : brokenImages()) {
        const std::string message = broken.message;
        EXPECT_EQ(openError(broken.image, broken.cuts),
                  message.empty() ? "" : "corrupted archive: " + message)
            << broken.what;
    }
    // A name of 4096 bytes is still accepted.
    FileRecord longest = fileRecord(std::string(4096, 'n'), {1});
    EXPECT_EQ(openError(AlzImage().header().file(longest).finish()), "");
}

TEST(AlzOpening, VolumeShorterThanItsHeadOrTail) {
    const AlzImage image = AlzImage().header().file(fileRecord("a", test::textBytes(20))).finish();
    struct Case {
        std::size_t first;
        std::size_t second;
        const char* message;
    };
    // A volume with a successor gives up 16 bytes at its end and a continuation 8 at its start, so
    // 15 and 7 are each one short. In the last case the first file is the image plus its tail, and
    // the second is a head with no data.
    const Case cases[] = {
        {15, 8, "corrupted archive: volume too small"},  // a volume that another follows needs its tail
        {image.size(), 7, "corrupted archive: volume too small"},  // a continuation needs its head
        {image.size() + 16, 8, ""},                                // both exactly their minimum
    };
    for (const Case& c : cases) {
        TempDir dir;
        Bytes first = image.bytes();
        // Cuts the image to 15 bytes or pads it with zeros to the wanted size. The files are
        // written directly because writeVolumes would add heads and tails of the proper length.
        first.resize(c.first, 0);
        test::writeFile(dir / "archive.alz", first);
        test::writeFile(dir / "archive.a00", Bytes(c.second, 0));
        std::string error;
        try {
            AlzReader reader(dir / "archive.alz", "");
        } catch (const KivError& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.message) << c.first << " " << c.second;
    }
}

// Smallest possible entries (14 bytes each), so only the fixed cap of a million can be reached.
Bytes tinyEntries(std::size_t count) {
    AlzImage image;
    image.header();
    Bytes bytes = image.bytes();
    // Signature, name length 1, attributes, time, a descriptor of 0, one more byte and the name: 4
    // + 2 + 1 + 4 + 1 + 1 + 1 = 14. Descriptor 0 means width 0, so neither sizes nor data follow,
    // and the next entry can start at once.
    const Bytes entry = {'B', 'L', 'Z', 1, 1, 0, 0x20, 0, 0, 0, 0, 0, 0, 'e'};
    bytes.reserve(bytes.size() + count * entry.size() + 20);
    for (std::size_t i = 0; i < count; ++i) {
        bytes.insert(bytes.end(), entry.begin(), entry.end());
    }
    // No end record is appended: an archive that stops right after a complete entry still opens.
    return bytes;
}

TEST(AlzOpening, EntryCountIsCappedAtAMillion) {
    TempDir dir;
    Bytes bytes = tinyEntries(1000000);
    test::writeFile(dir / "archive.alz", bytes);
    {
        // The inner block destroys this reader before the file under it is rewritten.
        const AlzReader reader(dir / "archive.alz", "");
        EXPECT_EQ(reader.rows().size(), 1000000u);
    }
    // Copied out first, because a vector's insert must not take its source range from the vector
    // itself.
    const Bytes one(bytes.end() - 14, bytes.end());
    bytes.insert(bytes.end(), one.begin(), one.end());
    test::writeFile(dir / "archive.alz", bytes);
    try {
        AlzReader reader(dir / "archive.alz", "");
        FAIL();
    } catch (const Corrupted& e) {
        EXPECT_STREQ(e.what(), "corrupted archive: too many entries");
    }
}

}  // namespace
}  // namespace kiv
