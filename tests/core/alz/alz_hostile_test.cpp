// Damaged ALZ archives must fail with one of the system's exceptions (or extract), never crash,
// hang or write outside the destination, and nearly every damage is reported: single-byte changes
// and cuts over the whole archive.
#include <gtest/gtest.h>

#include <random>

#include "alz/alz_reader.h"
#include "common/errors.h"
#include "support/temp_dir.h"
#include "tests/core/alz/alz_writer.h"

namespace kiv {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using namespace test::alz;

TEST(AlzHostile, EveryDamageFailsCleanly) {
    const FileRecord stored = fileRecord("stored.txt", test::textBytes(3000), kStored);
    const FileRecord deflated = fileRecord("dir/deflated.txt", test::textBytes(20000));
    FileRecord packed = fileRecord("bz.bin", test::textBytes(5000), kBzip2);
    packed.width = 2;
    const FileRecord secret = fileRecord("secret.txt", test::textBytes(4000), kDeflate, "pw");
    const Bytes good =
        AlzImage().header().file(stored).file(deflated).file(packed).file(secret).finish().bytes();

    std::mt19937 random(11);
    const int trials = 300;
    int reported = 0;
    for (int trial = 0; trial < trials; ++trial) {
        Bytes bad = good;
        if (trial % 6 == 5) {
            bad.resize(random() % bad.size());
        } else {
            const std::size_t at = random() % bad.size();
            bad[at] = static_cast<std::uint8_t>(bad[at] ^ (1u + random() % 255));
        }
        test::TempDir work;
        test::writeFile(work / "bad.alz", bad);
        try {
            AlzReader reader(work / "bad.alz", "pw");
            reader.extractAll(work / "out", {});
        } catch (const KivError&) {
            ++reported;
        } catch (const std::system_error&) {
            ++reported;
        }
        for (const auto& entry : fs::directory_iterator(work.path())) {
            const auto name = entry.path().filename();
            EXPECT_TRUE(name == "bad.alz" || name == "out") << "wrote outside the destination: " << name;
        }
    }
    // Damage to the content (CRC-checked) and to the structure is reported; only the few bytes that
    // no check covers (times, attributes, letters of a name) may let an archive through.
    EXPECT_GT(reported, trials * 9 / 10);
}

}  // namespace
}  // namespace kiv
