// The stream that the engine writes archives into: one file or numbered volumes. Needs no engine.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "common/com_ptr.h"
#include "common/errors.h"
#include "engine/archive_out_stream.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "support/tree.h"
#include "tools.h"

namespace kiv::engine {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// The streams are locals of the tests, so they are released before the fixture's folder is
// removed.
class OutStream : public ::testing::Test {
  protected:
    // A volumeSize of 0 gives one file under the path itself. Any other size gives volumes named
    // after it with .001, .002 and so on.
    ComPtr<ArchiveOutStream> open(const fs::path& path, std::uint64_t volumeSize) {
        return makeCom<ArchiveOutStream>(path, volumeSize, errors);
    }

    static void write(ArchiveOutStream& stream, const Bytes& bytes) {
        std::uint32_t processed = 0;
        // A failed ASSERT returns from this helper only, not from the test, and needs a function
        // returning void. That is why seek, which returns the position, uses EXPECT.
        ASSERT_EQ(stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &processed), kOk);
        ASSERT_EQ(processed, bytes.size());
    }
    static std::uint64_t seek(ArchiveOutStream& stream, std::int64_t offset, std::uint32_t origin) {
        std::uint64_t position = 0;
        EXPECT_EQ(stream.Seek(offset, origin, &position), kOk);
        return position;
    }

    test::TempDir dir;
    std::shared_ptr<FirstError> errors = std::make_shared<FirstError>();
};

// The range must lie inside the bytes: from + count may not exceed their size, as nothing checks
// it.
Bytes slice(const Bytes& bytes, std::size_t from, std::size_t count) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                 bytes.begin() + static_cast<std::ptrdiff_t>(from + count));
}

TEST_F(OutStream, OneFileTakesRewritesAtAnyPosition) {
    const auto stream = open(dir / "a.7z", 0);
    write(*stream, test::textBytes(1000));
    EXPECT_EQ(seek(*stream, 10, kSeekSet), 10u);
    // The rewrite covers bytes 10 to 14 and leaves the length at 1000, as the seek to the end
    // confirms. One more byte then makes 1001.
    write(*stream, Bytes(5, 'X'));
    EXPECT_EQ(seek(*stream, 0, kSeekEnd), 1000u);
    write(*stream, Bytes{'!'});
    EXPECT_EQ(stream->finish(), 1001u);

    Bytes expected = test::textBytes(1000);
    std::memset(expected.data() + 10, 'X', 5);
    expected.push_back('!');
    EXPECT_EQ(test::readFile(dir / "a.7z"), expected);
    EXPECT_EQ(test::listTree(dir.path()), (std::set<std::string>{"a.7z"}));
}

TEST_F(OutStream, VolumesHoldTheBytesInOrderAndTakeRewritesInEarlierOnes) {
    const Bytes data = test::randomBytes(2500);
    const auto stream = open(dir / "a.7z", 1000);
    write(*stream, data);
    // The engine finishes its start header last: back into the first volume, across into the second.
    seek(*stream, 995, kSeekSet);
    // Ten bytes from 995 split at the volume border: five end the first volume (995 to 999) and
    // five start the second (1000 to 1004). The position is then 1005, and four back is 1001.
    write(*stream, Bytes(10, 'H'));
    EXPECT_EQ(seek(*stream, -4, kSeekCurrent), 1001u);
    // The size is the whole archive's, not the current position, which is still 1001 in the second
    // volume.
    EXPECT_EQ(stream->finish(), 2500u);

    Bytes expected = data;
    std::memset(expected.data() + 995, 'H', 10);
    EXPECT_EQ(test::readFile(dir / "a.7z.001"), slice(expected, 0, 1000));
    EXPECT_EQ(test::readFile(dir / "a.7z.002"), slice(expected, 1000, 1000));
    EXPECT_EQ(test::readFile(dir / "a.7z.003"), slice(expected, 2000, 500));
    EXPECT_EQ(stream->files().size(), 3u);
}

TEST_F(OutStream, AnExactMultipleMakesNoEmptyLastVolume) {
    const auto stream = open(dir / "a.zip", 1000);
    // Exactly two full volumes: the third may not be left behind until there is a byte to put into
    // it.
    write(*stream, test::randomBytes(2000));
    EXPECT_EQ(stream->finish(), 2000u);
    EXPECT_EQ(test::listTree(dir.path()), (std::set<std::string>{"a.zip.001", "a.zip.002"}));
}

TEST_F(OutStream, SetSizeCutsTheArchiveAndDropsVolumesPastTheEnd) {
    const auto stream = open(dir / "a.7z", 1000);
    write(*stream, test::randomBytes(2500));
    // 1200 bytes are one full volume and 200 bytes of the second, so .003 has to go and .002 is
    // cut from 1000 to 200.
    ASSERT_EQ(stream->SetSize(1200), kOk);
    EXPECT_EQ(seek(*stream, 0, kSeekEnd), 1200u);
    EXPECT_EQ(stream->finish(), 1200u);
    EXPECT_EQ(test::listTree(dir.path()), (std::set<std::string>{"a.7z.001", "a.7z.002"}));
    EXPECT_EQ(fs::file_size(dir / "a.7z.002"), 200u);
}

TEST_F(OutStream, HigherVolumesOfAnOlderSetAreRemovedOthersAreKept) {
    // The new set fills .001 and .002 only. The old .003 and .004 follow on directly, so a reader
    // would take them for its continuation.
    for (const char* stale : {"a.7z.001", "a.7z.002", "a.7z.003", "a.7z.004", "a.7z.006", "a.7z"}) {
        test::writeFile(dir / stale, test::randomBytes(1000));
    }
    const auto stream = open(dir / "a.7z", 1000);
    write(*stream, test::randomBytes(1500));
    // Only what this write made counts.
    EXPECT_EQ(stream->finish(), 1500u);
    // .006 lies past a gap and the plain file is no volume: a reader of this set finds neither.
    EXPECT_EQ(test::listTree(dir.path()),
              (std::set<std::string>{"a.7z", "a.7z.001", "a.7z.002", "a.7z.006"}));
}

TEST_F(OutStream, SeekBeforeTheStartIsRefusedAndMovesNothing) {
    const auto stream = open(dir / "a.7z", 0);
    write(*stream, test::textBytes(100));
    std::uint64_t position = 7;
    // The end is at 100, so -101 leads to -1, the nearest position that does not exist.
    EXPECT_EQ(stream->Seek(-101, kSeekEnd, &position), kNegativeSeek);
    // INT64_MIN has no positive counterpart, so code that negates the offset to compare it would
    // overflow.
    EXPECT_EQ(stream->Seek(INT64_MIN, kSeekCurrent, &position), kNegativeSeek);
    EXPECT_EQ(stream->Seek(0, 7, &position), kInvalidArgument);
    // A seek by 0 from the current position just reports it: still 100 after the refused calls.
    EXPECT_EQ(seek(*stream, 0, kSeekCurrent), 100u);
}

TEST_F(OutStream, DiscardRemovesEveryFileItMade) {
    test::writeFile(dir / "other.txt", std::string("kept"));
    const auto stream = open(dir / "a.7z", 1000);
    write(*stream, test::randomBytes(2500));
    // 2500 bytes have made three volumes by now. All of them go, and the file that the stream did
    // not make stays.
    stream->discard();
    EXPECT_EQ(test::listTree(dir.path()), (std::set<std::string>{"other.txt"}));
}

TEST_F(OutStream, AFileThatCannotBeCreatedIsReported) {
    fs::create_directories(dir / "taken.7z");
    // A folder already holds the name. In this case and the next the failure comes from creating
    // the stream, before a byte is written, so the first volume is opened at once too.
    EXPECT_THROW(open(dir / "taken.7z", 0), KivError);
    EXPECT_THROW(open(dir / "missing" / "a.7z", 1000), KivError);
}

}  // namespace
}  // namespace kiv::engine
