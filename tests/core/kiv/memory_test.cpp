// What opening and extracting cost in memory when a few KiB of archive describe millions of
// records: bounded by what the archive's own bytes can hold, and by what listing it costs. The
// program counts the bytes of every allocation through operator new, so it is a program of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "common/errors.h"
#include "kiv/reader.h"
#include "support/expect_error.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "tests/core/kiv/archive_image.h"

namespace {

// Live bytes allocated through operator new, and the most there were since the last reset.
std::atomic<std::int64_t> liveBytes{0};
std::atomic<std::int64_t> peakBytes{0};

void counted(std::int64_t delta) {
    const std::int64_t now = liveBytes.fetch_add(delta) + delta;
    std::int64_t peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
}

// The size is kept in front of each block, so that delete knows what it gives back.
constexpr std::size_t kPrefix = alignof(std::max_align_t);

void* allocate(std::size_t n) {
    void* block = std::malloc(n + kPrefix);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    *static_cast<std::size_t*>(block) = n;
    counted(static_cast<std::int64_t>(n));
    return static_cast<char*>(block) + kPrefix;
}

void release(void* p) noexcept {
    if (p != nullptr) {
        void* block = static_cast<char*>(p) - kPrefix;
        counted(-static_cast<std::int64_t>(*static_cast<std::size_t*>(block)));
        std::free(block);
    }
}

}  // namespace

void* operator new(std::size_t n) {
    return allocate(n);
}
void* operator new[](std::size_t n) {
    return allocate(n);
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}

namespace kiv {
namespace {

namespace fs = std::filesystem;
using test::ArchiveImage;
using test::DirectoryBytes;

// The most bytes live at once while call runs, above what was live before it.
template <typename Call>
std::int64_t peakGrowthOf(Call&& call) {
    const std::int64_t before = liveBytes.load();
    peakBytes.store(before);
    call();
    return peakBytes.load() - before;
}

// Many folder entries of one name: extracting them must cost about what listing them costs,
// whatever the depth of the destination (a path kept per folder costs a part per element).
TEST(Memory, ExtractingManyFoldersCostsAboutWhatListingThemCosts) {
    constexpr std::uint64_t kFolders = 100000;
    test::TempDir dir;
    {
        DirectoryBytes directory;
        directory.blockCount(0).entryCount(kFolders);
        for (std::uint64_t i = 0; i < kFolders; ++i) {
            directory.entry("d", true, 0, 0, 0, 0, 1700000000000);
        }
        ArchiveImage image;
        image.rawDirectory = std::move(directory.bytes);
        test::writeFile(dir / "folders.kiv", image.build());
    }
    std::unique_ptr<Reader> reader;
    const std::int64_t listing =
        peakGrowthOf([&] { reader = std::make_unique<Reader>(dir / "folders.kiv", ReadOptions{}); });
    ASSERT_EQ(reader->entries().size(), kFolders);
    const fs::path deep = dir / "a" / "b" / "c" / "d" / "e" / "f" / "g" / "h" / "i" / "j" / "out";
    const std::int64_t extracting = peakGrowthOf([&] { reader->extractAll(deep, {}); });
    EXPECT_TRUE(fs::is_directory(deep / "d"));
    EXPECT_LT(extracting, listing) << "listing took " << listing << " bytes";
}

// Millions of block records from a few KiB: the records past the block data's end cannot be
// right, and the raw directory they come in is never held whole.
TEST(Memory, BlockRecordsCostNoMoreThanTheBlockDataAllows) {
    constexpr std::uint64_t kRecords = 2000000;
    test::TempDir dir;
    {
        DirectoryBytes directory;
        directory.blockCount(kRecords);
        for (std::uint64_t i = 0; i < kRecords; ++i) {
            directory.block({0, 1, 1, 0});
        }
        directory.entryCount(0);
        ArchiveImage image;
        image.blockData = test::Bytes(10, 'x');
        image.rawDirectory = std::move(directory.bytes);
        test::writeFile(dir / "blocks.kiv", image.build());
    }
    ASSERT_LT(fs::file_size(dir / "blocks.kiv"), 64u * 1024);
    const std::int64_t opening = peakGrowthOf([&] {
        test::expectKivError([&] { Reader reader(dir / "blocks.kiv", {}); },
                             "corrupted archive: block data does not match directory");
    });
    EXPECT_LT(opening, 4 << 20) << "the raw directory has " << kRecords * 17 << " bytes";
}

}  // namespace
}  // namespace kiv
