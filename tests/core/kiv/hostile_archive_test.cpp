// Damaged archives must fail with one of the system's exceptions (or extract correctly), never crash,
// hang or write outside the destination. A deterministic sweep of single-byte changes and cuts over
// every region of small archives in several modes.
#include <gtest/gtest.h>

#include <random>

#include "common/errors.h"
#include "kiv/reader.h"
#include "kiv/writer.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace kiv {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// Opens and extracts; true when it succeeded, false when it failed the way a damaged archive must.
bool openAndExtract(const fs::path& archive, const fs::path& out, const std::string& password) {
    try {
        ReadOptions options;
        options.password = password;
        options.threads = 2;
        Reader reader(archive, options);
        reader.extractAll(out / "all", {});
        std::vector<std::string> names;
        for (const auto& e : reader.entries()) {
            names.push_back(e.name);
        }
        reader.extractEntries(names, out / "some", {});
        return true;
    } catch (const KivError&) {
        return false;
    } catch (const std::system_error&) {
        return false;  // a damaged name that is no UTF-8, or a folder that cannot be made
    }
}

struct Variant {
    const char* name;
    std::uint8_t codec;
    const char* password;
    bool encryptIndex;
    int trials;  // fewer where every open costs a key derivation
};

TEST(HostileArchive, EveryDamageFailsCleanly) {
    const Variant variants[] = {{"store", 0, "", false, 150},
                                {"zstd", 1, "", false, 150},
                                {"xz", 2, "", false, 150},
                                {"sealed", 1, "pw", true, 25}};
    for (const auto& v : variants) {
        test::TempDir dir;
        test::writeFile(dir / "in" / "a.txt", test::textBytes(70000));
        test::writeFile(dir / "in" / "sub" / "b.bin", test::randomBytes(3000));
        test::writeFile(dir / "in" / "empty", Bytes{});
        WriteOptions options;
        options.codec = v.codec;
        options.blockSize = 65536;
        options.password = v.password;
        options.encryptIndex = v.encryptIndex;
        create(dir / "good.kiv", {dir / "in"}, options, {});
        const Bytes good = test::readFile(dir / "good.kiv");

        std::mt19937 random(7);
        int cleanFailures = 0;
        const int trials = v.trials;
        for (int trial = 0; trial < trials; ++trial) {
            Bytes bad = good;
            if (trial % 5 == 4) {
                bad.resize(random() % bad.size());  // cut anywhere
            } else {
                // Bias towards the metadata at both ends, where one byte changes the most.
                const std::size_t at =
                    trial % 2 ? random() % bad.size()
                              : bad.size() - 1 - random() % std::min<std::size_t>(bad.size(), 300);
                bad[at] = static_cast<std::uint8_t>(bad[at] ^ (1u + random() % 255));
            }
            test::TempDir work;
            test::writeFile(work / "bad.kiv", bad);
            if (!openAndExtract(work / "bad.kiv", work / "out", v.password)) {
                ++cleanFailures;
            }
            for (const auto& entry : fs::directory_iterator(work.path())) {
                const auto name = entry.path().filename();
                EXPECT_TRUE(name == "bad.kiv" || name == "out") << "wrote outside the destination: " << name;
            }
        }
        // Every change of a checksummed byte is noticed; only the few unexamined bytes (reserved,
        // codec byte of the header, times) may let an archive through.
        EXPECT_GT(cleanFailures, trials * 3 / 4) << v.name;
    }
}

}  // namespace
}  // namespace kiv
