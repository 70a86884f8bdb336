// The file digest: known values, files longer than one chunk, and failures that must not pass for
// the digest of a shorter file.
#include "sfx/sha256_file.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include "common/errors.h"
#include "common/paths.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace kiv {
namespace {

using test::Bytes;

TEST(Sha256File, KnownDigests) {
    test::TempDir dir;
    const std::pair<std::string, std::string> cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    };
    for (const auto& [content, digest] : cases) {
        test::writeFile(dir / "f", content);
        std::uint64_t count = 77;
        EXPECT_EQ(sha256File(dir / "f", count), digest);
        EXPECT_EQ(count, content.size());
    }
}

TEST(Sha256File, ChunksAddUpToTheWholeFile) {
    test::TempDir dir;
    for (const std::size_t size :
         {std::size_t{4} << 20, (std::size_t{4} << 20) + 1, (std::size_t{9} << 20) + 5}) {
        const Bytes content = test::randomBytes(size, size);
        test::writeFile(dir / pathFromUtf8("큰 파일.bin"), content);
        unsigned char digest[crypto_hash_sha256_BYTES];
        crypto_hash_sha256(digest, content.data(), content.size());
        char hex[crypto_hash_sha256_BYTES * 2 + 1];
        sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
        std::uint64_t count = 0;
        EXPECT_EQ(sha256File(dir / pathFromUtf8("큰 파일.bin"), count), std::string(hex)) << size;
        EXPECT_EQ(count, size);
    }
}

TEST(Sha256File, MissingFileCannotBeOpened) {
    test::TempDir dir;
    std::uint64_t count = 5;
    try {
        sha256File(dir / pathFromUtf8("없음.kiv"), count);
        FAIL();
    } catch (const KivError& e) {
        EXPECT_EQ(std::string(e.what()), "cannot open: " + toUtf8Generic(dir / pathFromUtf8("없음.kiv")));
    }
    EXPECT_EQ(count, 0u);
}

// Some systems open a folder and fail on the first read, others refuse to open it: either way no
// digest may come back, least of all that of no data.
TEST(Sha256File, AFolderGivesNoDigest) {
    test::TempDir dir;
    std::uint64_t count = 0;
    try {
        const std::string digest = sha256File(dir.path(), count);
        FAIL() << "digest " << digest;
    } catch (const KivError& e) {
        const std::string message = e.what();
        const std::string where = toUtf8Generic(dir.path());
        EXPECT_TRUE(message == "read failed: " + where || message == "cannot open: " + where) << message;
    }
}

}  // namespace
}  // namespace kiv
