// An output file whose space is reserved: parts placed through views from other threads, the rest
// written in order, give the file back whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "common/output_file.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace kiv {
namespace {

// The content is 5 * 65536 + 123 = 327803 bytes, cut into six parts. Parts 1, 3 and 5 go to
// threads and the others are written in order, so placed and written parts alternate.
TEST(OutputFile, PlacedAndWrittenPartsMakeOneFile) {
    test::TempDir dir;
    const test::Bytes content = test::randomBytes(5 * 65536 + 123);
    // Parts at offsets that are not page boundaries, as a file's blocks are when it starts inside one.
    const std::vector<std::size_t> cuts{0, 1000, 66536, 132072, 197608, 263144, content.size()};
    OutputFile out(dir / "f", "f");
    const auto space = out.reserve(content.size());
#ifdef __linux__
    ASSERT_TRUE(space);
#endif
    // One char per part, not vector<bool>: that packs its flags as bits, and threads setting
    // neighbouring flags would race.
    std::vector<char> placed(cuts.size() - 1, 0);
    std::vector<std::thread> placers;
    for (std::size_t k = 1; space && k + 1 < cuts.size(); k += 2) {
        // k is captured by value because the loop changes it while the threads run. The rest may
        // be captured by reference, since the threads are joined before any of it goes away.
        placers.emplace_back([&, k] {
            auto view = space->view(cuts[k], cuts[k + 1] - cuts[k]);
            if (view) {
                std::copy(content.begin() + cuts[k], content.begin() + cuts[k + 1], view->bytes().begin());
                placed[k] = 1;
            }
        });
    }
    for (auto& placer : placers) {
        placer.join();
    }
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
        // Skipping moves past a placed part so that the next write lands at its own offset. A part
        // that got no view is written here instead, so the test also holds where reserve gives
        // nothing.
        if (placed[k]) {
            out.skip(cuts[k + 1] - cuts[k]);
        } else {
            out.write({content.data() + cuts[k], cuts[k + 1] - cuts[k]});
        }
    }
    out.close();
    EXPECT_EQ(test::readFile(dir / "f"), content);
}

TEST(OutputFile, ViewsStayInsideTheReservedSize) {
    test::TempDir dir;
    OutputFile out(dir / "f", "f");
    const auto space = out.reserve(10000);
    if (!space) {
        GTEST_SKIP() << "no reserved space on this platform";
    }
    EXPECT_TRUE(space->view(9000, 1000));
    EXPECT_FALSE(space->view(9000, 1001));
    EXPECT_FALSE(space->view(10001, 1));
    EXPECT_FALSE(space->view(0, 0));
    // UINT64_MAX + 2 wraps round to 1, so a check that only adds offset and length would let this
    // through.
    EXPECT_FALSE(space->view(UINT64_MAX, 2));
}

TEST(OutputFile, AReservedFileThatIsNeverClosedIsRemoved) {
    test::TempDir dir;
    {
        OutputFile out(dir / "f", "f");
        const auto space = out.reserve(100000);
        if (space) {
            auto view = space->view(4096, 100);
            ASSERT_TRUE(view);
            std::fill(view->bytes().begin(), view->bytes().end(), std::uint8_t{7});
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "f"));
}

}  // namespace
}  // namespace kiv
