// Progress and cancellation through the uniform reader, for every back end.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "any/reader.h"
#include "common/errors.h"
#include "engine_presence.h"
#include "fixture_writers.h"
#include "kiv/writer.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace kiv::any {
namespace {

namespace fs = std::filesystem;

// Throws on the first report whatever its numbers are, even if nothing is done yet.
const ProgressFn kCancelAtOnce = [](std::uint64_t, std::uint64_t) { throw Canceled(); };

// Two members of 300000 bytes, 600000 together. randomBytes gives the same bytes for the same
// arguments, so tests can call it again to get the expected content.
std::vector<test::ZipMember> someFiles() {
    return {{"a.bin", test::randomBytes(300000)}, {"docs/b.bin", test::randomBytes(300000, 2)}};
}

// The type and the exact text must both be those of Canceled. A different exception is reported
// with its type name, which shows whether a back end wrapped the one thrown by the callback.
void expectCanceled(const std::function<void()>& extraction, const std::string& label) {
    try {
        extraction();
        ADD_FAILURE() << label << ": not canceled";
    } catch (const Canceled& error) {
        EXPECT_STREQ(error.what(), "operation canceled") << label;
    } catch (const std::exception& error) {
        ADD_FAILURE() << label << ": " << typeid(error).name() << " " << error.what();
    }
}

TEST(UniformReaderProgress, ThrowingProgressCancelsEveryBackEnd) {
    test::TempDir dir;
    std::vector<fs::path> archives;
    test::writeFile(dir / "src" / "a.bin", test::randomBytes(300000));
    test::writeFile(dir / "src" / "docs" / "b.bin", test::randomBytes(300000, 2));
    WriteOptions options;
    // With blocks of 65536 bytes, the 600000 bytes of content amount to more than nine blocks.
    options.blockSize = 65536;
    kiv::create(dir / "a.kiv", {dir / "src" / "a.bin", dir / "src" / "docs"}, options, {});
    archives.push_back(dir / "a.kiv");
    // The folder entry "docs" is needed here: the ALZ reader selects what lies below a name only
    // through such an entry, and without it the selected extraction would have nothing to cancel.
    test::writeFile(dir / "a.alz", test::alzArchive({{"a.bin", test::randomBytes(300000)},
                                                     {"docs", {}, true},
                                                     {"docs/b.bin", test::randomBytes(300000, 2)}}));
    archives.push_back(dir / "a.alz");
    // The engine is optional in this test: without it the kiv and alz readers are still checked,
    // whereas the tests below cannot do without it.
    if (test::engineLoads()) {
        test::writeFile(dir / "a.zip", test::zipArchive(someFiles()));
        archives.push_back(dir / "a.zip");
    }
    for (const fs::path& archive : archives) {
        // One reader is canceled twice, so the first cancel must leave it fit for another
        // extraction.
        Reader reader(archive, "", 0);
        const std::string label = archive.filename().string();
        expectCanceled([&] { reader.extractAll(dir / ("all-" + label), kCancelAtOnce); }, label + " all");
        expectCanceled([&] { reader.extractEntries({"docs"}, dir / ("some-" + label), kCancelAtOnce); },
                       label + " selected");
    }
}

TEST(UniformReaderProgress, EngineReportsTheWholeArchiveAndForgetsAnEarlierProgressFunction) {
    KIV_REQUIRE_ENGINE();
    test::TempDir dir;
    test::writeFile(dir / "a.zip", test::zipArchive(someFiles()));
    Reader reader(dir / "a.zip", "", 0);
    int reports = 0;
    std::uint64_t lastDone = 0;
    // The total must be that of the whole archive in every report, and the last report must reach
    // it: 300000 + 300000 = 600000.
    reader.extractAll(dir / "first", [&](std::uint64_t done, std::uint64_t total) {
        ++reports;
        lastDone = done;
        EXPECT_EQ(total, reader.summary().totalSize);
    });
    EXPECT_GT(reports, 0);
    EXPECT_EQ(lastDone, 600000u);

    // The first lambda holds reports by reference. If the reader kept calling it during the two
    // extractions without a progress function, the count would rise above the value saved here.
    const int before = reports;
    reader.extractAll(dir / "second", {});
    reader.extractEntries({"a.bin"}, dir / "third", {});
    EXPECT_EQ(reports, before);
    EXPECT_EQ(test::readFile(dir / "second" / "docs" / "b.bin"), test::randomBytes(300000, 2));
}

TEST(UniformReaderProgress, EngineCancelAfterSomeFilesKeepsWhatWasWritten) {
    KIV_REQUIRE_ENGINE();
    test::TempDir dir;
    test::writeFile(dir / "a.zip", test::zipArchive(someFiles()));
    Reader reader(dir / "a.zip", "", 0);
    // The total is 600000, so this throws at the first report of 300000 or more, the point where
    // a.bin is complete. The test relies on a.bin being the first member. The check for done above
    // 0 matters when total is 0 or 1, as total / 2 is then 0 and a first report of 0 would cancel.
    const ProgressFn cancelOnceHalfDone = [](std::uint64_t done, std::uint64_t total) {
        if (done >= total / 2 && done > 0) {
            throw Canceled();
        }
    };
    expectCanceled([&] { reader.extractAll(dir / "out", cancelOnceHalfDone); }, "half way");
    EXPECT_EQ(test::readFile(dir / "out" / "a.bin"), test::randomBytes(300000));
    EXPECT_FALSE(fs::exists(dir / "out" / "docs" / "b.bin"));
}

}  // namespace
}  // namespace kiv::any
