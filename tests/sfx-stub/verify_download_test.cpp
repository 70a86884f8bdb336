// The integrity check of a download: a match keeps the file, anything else deletes it.
#include "verify_download.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/errors.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace kiv::stub {
namespace {

// SHA-256 of "abc".
constexpr const char* kAbc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// Gives the error text, or "matched" when nothing was thrown. The empty third argument means that
// verifyDownload has to work without a progress callback.
std::string failureOf(const std::filesystem::path& file, std::string_view expected) {
    try {
        verifyDownload(file, expected, {});
    } catch (const KivError& error) {
        return error.what();
    }
    return "matched";
}

TEST(VerifyDownload, MatchingDigestKeepsTheFile) {
    test::TempDir dir;
    test::writeFile(dir / "a.kiv", std::string("abc"));
    std::vector<std::pair<std::uint64_t, std::uint64_t>> calls;
    verifyDownload(dir / "a.kiv", kAbc,
                   [&](std::uint64_t done, std::uint64_t total) { calls.emplace_back(done, total); });
    EXPECT_TRUE(std::filesystem::exists(dir / "a.kiv"));
    // Three bytes fit into one chunk, so there is a single call and it already reports the end.
    EXPECT_EQ(calls, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{3, 3}}));
}

TEST(VerifyDownload, ProgressAfterEachChunkOfALargeFile) {
    test::TempDir dir;
    // Two full chunks of 4 MiB and a rest of 10 bytes, 8388618 in all, so the last read is a short
    // one.
    const std::size_t size = (4u << 20) * 2 + 10;
    test::writeFile(dir / "big.kiv", test::randomBytes(size));
    std::vector<std::uint64_t> done;
    // The digest of "abc" cannot fit this content, so the call must throw, but only after the
    // whole file was read and reported.
    EXPECT_THROW(verifyDownload(dir / "big.kiv", kAbc,
                                [&](std::uint64_t d, std::uint64_t total) {
                                    EXPECT_EQ(total, size);
                                    done.push_back(d);
                                }),
                 KivError);
    // The values are running totals and not chunk sizes: 4194304, 8388608, then 8388618.
    EXPECT_EQ(done, (std::vector<std::uint64_t>{4u << 20, 8u << 20, size}));
}

TEST(VerifyDownload, MismatchDeletesTheFile) {
    test::TempDir dir;
    const struct {
        std::string expected;
    } cases[] = {
        {std::string(64, '0')},
        {std::string(kAbc).substr(0, 63)},  // a prefix is no match
        {std::string(kAbc) + "0"},
        {"BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},  // stored lower-case, compared
                                                                               // exactly
        {""},
    };
    for (const auto& c : cases) {
        // Written anew for each row, because the mismatch of the row before has deleted the file.
        // An empty expected digest is a mismatch like the others and does not switch the check
        // off.
        test::writeFile(dir / "a.kiv", std::string("abc"));
        EXPECT_EQ(failureOf(dir / "a.kiv", c.expected), "integrity check failed (SHA-256 mismatch)")
            << c.expected;
        EXPECT_FALSE(std::filesystem::exists(dir / "a.kiv")) << c.expected;
    }
    // A file that cannot be opened has its own text, so it is not mistaken for damaged content.
    EXPECT_EQ(failureOf(dir / "missing.kiv", kAbc), "cannot open downloaded file");
}

}  // namespace
}  // namespace kiv::stub
