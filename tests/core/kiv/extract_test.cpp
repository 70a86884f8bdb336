// Extraction from .kiv archives: round trips over every mode, the selection rules, the progress
// contract, and every extraction-time failure with what it leaves on disk.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "common/errors.h"
#include "common/file_times.h"
#include "common/paths.h"
#include "common/volume_names.h"
#include "kiv/hash.h"
#include "kiv/reader.h"
#include "kiv/writer.h"
#include "support/expect_error.h"
#include "support/files.h"
#include "support/resource_limit.h"
#include "support/temp_dir.h"
#include "support/tree.h"
#include "tests/core/kiv/archive_image.h"
#include "tests/core/kiv/claiming_blocks.h"

namespace kiv {
namespace {

namespace fs = std::filesystem;
using test::ArchiveImage;
using test::Bytes;
using test::DirectoryBytes;

// A tree with Korean names, an empty folder, empty files and files across block boundaries.
void makeTree(const fs::path& root) {
    // At a block size of 65536 this file alone needs more than two blocks (131072 bytes), so at
    // least one block boundary falls inside it whatever is packed before it.
    test::writeFile(root / "문서" / "보고서.txt", test::textBytes(150000));
    test::writeFile(root / "문서" / "빈 파일.txt", Bytes{});
    // Random bytes next to the text above give a compressing codec both data that shrinks and data
    // that does not. The seed 9 fixes the content.
    test::writeFile(root / "사진" / "noise.bin", test::randomBytes(70000, 9));
    test::writeFile(root / "a.txt", std::string("small"));
    test::writeFile(root / "empty", Bytes{});
    // Both folders become entries of their own. With the root, 문서 and 사진 the tree has five folders
    // and five files, which is where the 10 entries and 5 files expected by the tests below come
    // from. Adding anything here changes those counts.
    fs::create_directories(root / "빈 폴더" / "깊은");
}

// One row of the parameter table for RoundTrip. Each field is copied into the write options, and
// the password and thread count go into the read options too, so a row describes both directions.
struct Mode {
    // Used as the suffix of the generated test name, so it must be unique in the table and hold
    // only letters, digits and underscores; gtest rejects other names.
    const char* name;
    std::uint8_t codec;
    std::string password;
    bool encryptIndex;
    std::uint64_t volumeSize;
    std::uint32_t threads;
};

// Carries no state beyond the parameter. Each row runs in a fresh instance, and the test makes its
// own temporary folder, so rows cannot see each other's archives.
class RoundTrip : public testing::TestWithParam<Mode> {};

TEST_P(RoundTrip, GivesTheSameTreeBack) {
    const Mode& mode = GetParam();
    test::TempDir dir;
    makeTree(dir / "src" / "tree");
    WriteOptions options;
    options.codec = mode.codec;
    // Small blocks make the 220005 bytes of the tree fill more than three blocks (196608 bytes),
    // so several threads have work to share and files cross block boundaries.
    options.blockSize = 65536;
    options.password = mode.password;
    options.encryptIndex = mode.encryptIndex;
    options.volumeSize = mode.volumeSize;
    options.threads = mode.threads;
    const auto result = create(dir / "t.kiv", {dir / "src" / "tree"}, options, {});
    // Empty files count as files and folders do not: 보고서.txt, 빈 파일.txt, noise.bin, a.txt and
    // empty.
    EXPECT_EQ(result.files, 5u);

    ReadOptions read;
    read.password = mode.password;
    read.threads = mode.threads;
    Reader reader(dir / "t.kiv", read);
    // The two flags are separate: a password alone seals the blocks, and only encryptIndex hides
    // the names as well. The "password" row expects true and false, the "hidden_names" row true
    // and true.
    EXPECT_EQ(reader.info().encrypted, !mode.password.empty());
    EXPECT_EQ(reader.info().encryptIndex, mode.encryptIndex);
    reader.extractAll(dir / "all", {});
    // Compared with src, not src/tree: the archive was made from the folder tree itself, so its
    // entry names begin with "tree" and that folder reappears below the output folder.
    EXPECT_EQ(test::snapshot(dir / "all"), test::snapshot(dir / "src"));

    // Selected extraction of the whole tree gives the same, through the other code path.
    reader.extractEntries({"tree"}, dir / "some", {});
    // The selected run writes to its own folder, so files left by extractAll cannot stand in for
    // files it failed to write.
    EXPECT_EQ(test::snapshot(dir / "some"), test::snapshot(dir / "src"));
}

// The rows cover each codec, with and without a password, hidden names and volumes, at differing
// thread counts, and the last row combines them. The closing lambda turns each row's name into the
// test's name, so a failure reads as the mode that broke.
INSTANTIATE_TEST_SUITE_P(Modes, RoundTrip,
                         testing::Values(Mode{"store", 0, "", false, 0, 1}, Mode{"fast", 1, "", false, 0, 4},
                                         Mode{"max", 2, "", false, 0, 0},
                                         Mode{"password", 1, "비밀", false, 0, 3},
                                         Mode{"hidden_names", 2, "pw", true, 0, 2},
                                         Mode{"volumes", 0, "", false, 65536, 2},
                                         Mode{"everything", 1, "pw", true, 65536, 8}),
                         [](const testing::TestParamInfo<Mode>& param) { return param.param.name; });

// Large files are decoded straight into their place by the workers: one that starts the data, one
// between small files starting inside a block, one that ends the data exactly at a block's end.
TEST(Extract, LargeFilesComeBackWholeWithAnyThreadCountCodecAndSealing) {
    test::TempDir dir;
    // The sizes are chosen to add up: 40 * 65536 + 17, then 7, then 30 * 65536 + 999, then 1000,
    // and the last file takes what is left of two blocks. The total is exactly 72 blocks. In name
    // order c.txt starts at offset 17 + 7 = 24 of block 40, and e.bin at offset 2023 of block 70.
    test::writeFile(dir / "src" / "in" / "a.bin", test::randomBytes(40 * 65536 + 17, 5));
    test::writeFile(dir / "src" / "in" / "b.txt", std::string("between"));
    test::writeFile(dir / "src" / "in" / "c.txt", test::textBytes(30 * 65536 + 999));
    test::writeFile(dir / "src" / "in" / "d.bin", test::randomBytes(1000, 6));
    // Subtracts the odd bytes of the four files before it, so the data ends flush with a block.
    // Changing any size above means changing this sum as well, or the case of a file ending
    // exactly at a block's end is lost.
    test::writeFile(dir / "src" / "in" / "e.bin", test::randomBytes(2 * 65536 - 17 - 7 - 999 - 1000, 7));
    // Stored blocks of an unencrypted archive are read straight into place; sealed ones are opened
    // first, so both kinds of archive are covered.
    for (const std::string password : {"", "pw"}) {
        // Codec 0 and codec 1 differ in where the bytes come from: a stored block already holds
        // the file's bytes, while a compressed one has to be decoded first.
        for (const std::uint8_t codec : {0, 1}) {
            WriteOptions options;
            options.codec = codec;
            options.blockSize = 65536;
            options.password = password;
            // Codec and sealing both go into the name, for example "0" and "0-sealed", so each
            // combination has its own archive, and with the thread count appended its own output
            // folder. No snapshot can then pick up files from an earlier run.
            const std::string label = std::to_string(codec) + (password.empty() ? "" : "-sealed");
            const auto archive = dir / ("c" + label + ".kiv");
            create(archive, {dir / "src" / "in"}, options, {});
            for (const std::uint32_t threads : {1u, 3u, 8u}) {
                ReadOptions read;
                read.threads = threads;
                read.password = password;
                const auto out = dir / ("out" + label + "-" + std::to_string(threads));
                // A new Reader for each thread count, since the count is part of the options given
                // at construction.
                Reader(archive, read).extractAll(out, {});
                EXPECT_EQ(test::snapshot(out), test::snapshot(dir / "src")) << label << " " << threads;
            }
        }
    }
}

TEST(Extract, ModificationTimesAreRestored) {
    test::TempDir dir;
    test::writeFile(dir / "in" / "f.txt", std::string("content"));
    test::writeFile(dir / "in" / "empty", Bytes{});
    // The odd 123 milliseconds show that times are kept finer than whole seconds.
    setFileTimeMs(dir / "in" / "f.txt", 1600000000123);
    setFileTimeMs(dir / "in" / "empty", 1500000000000);
    // The folder's time has to be set last. Creating a file in a folder updates the folder's own
    // modification time, so setting it before the writes above would lose the value.
    setFileTimeMs(dir / "in", 1400000000000);
    create(dir / "a.kiv", {dir / "in"}, {}, {});
    Reader reader(dir / "a.kiv", {});
    // The first entry is the folder "in", which comes before its content in the index.
    EXPECT_EQ(reader.entries()[0].mtimeMs, 1400000000000);
    reader.extractAll(dir / "out", {});
    EXPECT_EQ(fileTimeMs(dir / "out" / "in" / "f.txt"), 1600000000123);
    EXPECT_EQ(fileTimeMs(dir / "out" / "in" / "empty"), 1500000000000);
    // This holds only if extraction sets a folder's time after the files inside it are made; set
    // earlier, it would be overwritten by the creation of f.txt and empty.
    EXPECT_EQ(fileTimeMs(dir / "out" / "in"), 1400000000000);
    reader.extractEntries({"in/f.txt"}, dir / "one", {});
    EXPECT_EQ(fileTimeMs(dir / "one" / "in" / "f.txt"), 1600000000123);
}

// Archives two sibling folders, A and AB, whose names share a prefix, and gives the tests a helper
// that extracts a selection and reports the names that appeared. gtest builds a new fixture for
// each test, so each starts with its own archive and an empty temporary folder.
class Selection : public testing::Test {
  protected:
    void SetUp() override {
        // The content lengths matter to the progress test: "x content" and "y content" are 9 bytes
        // each, "empty" adds none, and AB/z adds a single byte that must not be counted when only
        // A is selected.
        test::writeFile(dir / "src" / "A" / "x", std::string("x content"));
        test::writeFile(dir / "src" / "A" / "sub" / "y", std::string("y content"));
        test::writeFile(dir / "src" / "AB" / "z", std::string("z"));
        test::writeFile(dir / "src" / "A" / "empty", Bytes{});
        WriteOptions options;
        options.blockSize = 65536;
        create(dir / "s.kiv", {dir / "src" / "A", dir / "src" / "AB"}, options, {});
    }
    // Returns the names found on disk, with folders ending in a slash. Content is dropped, since
    // the rules under test are about which entries are chosen.
    std::set<std::string> extract(const std::vector<std::string>& names) {
        // The counter gives each call a new output folder, so one selection's files never show up
        // in the result of the next.
        const auto out = dir / ("out" + std::to_string(++runs));
        Reader(dir / "s.kiv", {}).extractEntries(names, out, {});
        std::set<std::string> found;
        for (const auto& [name, content] : test::snapshot(out)) {
            found.insert(name);
        }
        return found;
    }
    test::TempDir dir;
    int runs = 0;
};

TEST_F(Selection, Rules) {
    // Naming a folder selects everything below it, but AB/z stays out although "AB" begins with
    // "A": a match must end at a path separator or at the end of the name.
    EXPECT_EQ(extract({"A"}), (std::set<std::string>{"A/", "A/x", "A/sub/", "A/sub/y", "A/empty"}));
    // Parents of a selected entry are made too, without their other content. Here A/ appears, but
    // A/sub and A/empty do not.
    EXPECT_EQ(extract({"A/x"}), (std::set<std::string>{"A/", "A/x"}));
    // A name that matches no entry is not an error, and an empty selection does not mean
    // everything. Both finish quietly with nothing on disk.
    EXPECT_EQ(extract({"nothing"}), std::set<std::string>{});
    EXPECT_EQ(extract({}), std::set<std::string>{});
    EXPECT_EQ(extract({"A/sub"}), (std::set<std::string>{"A/", "A/sub/", "A/sub/y"}));
    EXPECT_EQ(extract({"a"}), std::set<std::string>{}) << "names compare byte for byte";
    EXPECT_EQ(extract({"A/"}), std::set<std::string>{}) << "a prefix that is no entry selects nothing";
}

TEST_F(Selection, ProgressCountsSelectedBytesOnTheCallersThread) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> calls;
    const auto caller = std::this_thread::get_id();
    Reader reader(dir / "s.kiv", {});
    // extractEntries reports on the thread that called it, unlike extractAll, which uses another
    // thread. A caller that touches its own data in the callback depends on this difference.
    reader.extractEntries({"A"}, dir / "p", [&](std::uint64_t d, std::uint64_t t) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        calls.emplace_back(d, t);
    });
    ASSERT_FALSE(calls.empty());
    // Done and total both end at 18, which is 9 for A/x plus 9 for A/sub/y. AB/z lies in the same
    // archive but is not selected, so a total of 19 would mean unselected bytes were counted.
    EXPECT_EQ(calls.back(), std::make_pair(std::uint64_t{18}, std::uint64_t{18}));
    calls.clear();
    reader.extractEntries({"A/empty"}, dir / "q",
                          [&](std::uint64_t d, std::uint64_t t) { calls.emplace_back(d, t); });
    // With no bytes to extract there is no call at all, whereas extractAll reports (0, 0) once for
    // an archive without blocks. The file itself is still created.
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(fs::exists(dir / "q" / "A" / "empty"));
}

TEST(Extract, TimesBeyondWhatTheSystemHoldsAreLeftAlone) {
    test::TempDir dir;
    test::writeFile(dir / "f", std::string("x"));
    const std::int64_t before = fileTimeMs(dir / "f");
    // The largest value the argument can hold, far outside what a clock counting in finer units
    // can express. The call must return without throwing and without storing a wrapped time.
    setFileTimeMs(dir / "f", INT64_MAX);
    EXPECT_EQ(fileTimeMs(dir / "f"), before);
    // Past 2262 a nanosecond clock would wrap: the time is either set exactly or left alone.
    setFileTimeMs(dir / "f", 9300000000000);
    // 9300000000000 ms is 9.3e18 ns, just above the signed 64-bit limit of about 9.22e18. A plain
    // multiplication would wrap to a date in the past, so any third value here betrays an
    // overflow.
    const std::int64_t after = fileTimeMs(dir / "f");
    EXPECT_TRUE(after == before || after == 9300000000000) << after;
}

TEST(Extract, ACanceledFileIsRemovedAndCompletedFilesStay) {
    test::TempDir dir;
    test::writeFile(dir / "in" / "a.bin", test::randomBytes(1000, 3));
    // With the 1000 bytes of a.bin before it, this file ends at 201000 in the data and spans four
    // blocks. It is therefore still incomplete when the callback cancels just after the first
    // block's worth, while a.bin already lies complete in the first block.
    test::writeFile(dir / "in" / "f.bin", test::randomBytes(200000));
    WriteOptions options;
    options.codec = 0;
    options.blockSize = 65536;
    create(dir / "a.kiv", {dir / "in" / "a.bin", dir / "in" / "f.bin"}, options, {});
    Reader reader(dir / "a.kiv", {});
    for (int selected = 0; selected < 2; ++selected) {
        const auto out = dir / (selected ? "sel" : "all");
        std::uint64_t reported = 0;
        const auto cancelAfterOneBlock = [&](std::uint64_t done, std::uint64_t) {
            // Recorded before the throw, so the check after the extraction can tell that it really
            // passed the threshold and was not stopped by something earlier.
            reported = done;
            // The comparison is strict, so a report of exactly 65536 bytes lets the work go on.
            // For extractAll the next report is 131072, and that one throws.
            if (done > 65536) {
                throw Canceled();
            }
        };
        if (selected) {
            EXPECT_THROW(reader.extractEntries({"a.bin", "f.bin"}, out, cancelAfterOneBlock), Canceled);
        } else {
            EXPECT_THROW(reader.extractAll(out, cancelAfterOneBlock), Canceled);
        }
        EXPECT_GT(reported, 65536u);
        EXPECT_FALSE(fs::exists(out / "f.bin")) << "a cut-short file must not pass for the entry";
        // Equal size and seed give equal bytes, so the expected content can be generated again
        // instead of being kept from the start.
        EXPECT_EQ(test::readFile(out / "a.bin"), test::randomBytes(1000, 3));
    }
}

TEST(Extract, AnArchiveWithoutBlocksReportsZeroOnce) {
    test::TempDir dir;
    test::writeFile(dir / "in" / "empty", Bytes{});
    create(dir / "a.kiv", {dir / "in"}, {}, {});
    std::vector<std::pair<std::uint64_t, std::uint64_t>> calls;
    Reader(dir / "a.kiv", {}).extractAll(dir / "out", [&](std::uint64_t d, std::uint64_t t) {
        calls.emplace_back(d, t);
    });
    // The single (0, 0) lets a caller of extractAll learn that the work is done even when there is
    // nothing to count.
    EXPECT_EQ(calls, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0, 0}}));
    EXPECT_TRUE(fs::exists(dir / "out" / "in" / "empty"));
}

TEST(Extract, ProgressOfWholeExtractionIsOncePerBlockFromOneThread) {
    test::TempDir dir;
    // Three full blocks and one byte, so the last block is a single byte long and its step in the
    // progress shows whether real sizes are added or whole blocks.
    test::writeFile(dir / "f", test::textBytes(65536 * 3 + 1));
    WriteOptions options;
    options.blockSize = 65536;
    create(dir / "a.kiv", {dir / "f"}, options, {});
    std::vector<std::uint64_t> done;
    std::set<std::thread::id> threads;
    Reader reader(dir / "a.kiv", {});
    reader.extractAll(dir / "out", [&](std::uint64_t d, std::uint64_t t) {
        EXPECT_EQ(t, reader.info().rawBytes);
        // The vector and the set are filled without a lock. That is sound only because all calls
        // come from one thread and have ended when extractAll returns, which makes the counts
        // below safe to read.
        done.push_back(d);
        threads.insert(std::this_thread::get_id());
    });
    // Done is a running sum of decoded bytes in block order: 65536, 131072, 196608, then 196609.
    // It must not jump or go back when blocks finish in a different order.
    EXPECT_EQ(done, (std::vector<std::uint64_t>{65536, 131072, 196608, 196609}));
    EXPECT_EQ(threads.size(), 1u);
    // The one reporting thread is not the caller's, so a callback given to extractAll must not
    // assume that it runs where the call was made.
    EXPECT_FALSE(threads.contains(std::this_thread::get_id()));
}

TEST(Extract, AThrowingCallbackStopsExtractionWithItsOwnException) {
    test::TempDir dir;
    test::writeFile(dir / "f", test::randomBytes(65536 * 6));
    WriteOptions options;
    options.blockSize = 65536;
    create(dir / "a.kiv", {dir / "f"}, options, {});
    Reader reader(dir / "a.kiv", {});
    // Throws on the first report, while most of the six blocks are still outstanding, so the
    // exception has to stop work in progress and then reach the caller with its own type instead
    // of being turned into an archive error.
    const auto cancel = [](std::uint64_t, std::uint64_t) { throw Canceled(); };
    EXPECT_THROW(reader.extractAll(dir / "out", cancel), Canceled);
    EXPECT_THROW(reader.extractEntries({"f"}, dir / "out2", cancel), Canceled);
}

TEST(Extract, PasswordsAndBlocksOnlyEncryption) {
    test::TempDir dir;
    makeTree(dir / "src");
    WriteOptions options;
    options.password = "right";
    create(dir / "a.kiv", {dir / "src"}, options, {});

    // Names are readable without the password when only the blocks are sealed.
    Reader open(dir / "a.kiv", {});
    EXPECT_TRUE(open.info().encrypted);
    EXPECT_FALSE(open.info().encryptIndex);
    // Five files and five folders: src, 문서, 사진, 빈 폴더 and 깊은 inside it.
    EXPECT_EQ(open.entries().size(), 10u);
    // Handlers are tried from the top, so BadPassword stands first: a broader handler above it
    // could take the exception and hide that the wrong kind was thrown.
    try {
        open.extractAll(dir / "none", {});
        FAIL();
    } catch (const BadPassword&) {
        FAIL() << "a missing password is no wrong password";
    } catch (const MissingPassword& e) {
        EXPECT_STREQ(e.what(), "password required for encrypted archive");
    }
    EXPECT_FALSE(fs::exists(dir / "none")) << "nothing is created without a password";
    EXPECT_THROW(open.extractEntries({"src/a.txt"}, dir / "none", {}), KivError);

    ReadOptions wrong;
    wrong.password = "wrong";
    Reader bad(dir / "a.kiv", wrong);
    // The key is proven on the first block needed, before any folder or empty file is made.
    EXPECT_THROW(bad.extractAll(dir / "bad", {}), BadPassword);
    // Checked after each attempt and before the next, because the last call in this test does
    // create the folder. Moving that call up would make these checks fail for the wrong reason.
    EXPECT_FALSE(fs::exists(dir / "bad"));
    EXPECT_THROW(bad.extractEntries({"src"}, dir / "bad", {}), BadPassword);
    EXPECT_FALSE(fs::exists(dir / "bad"));
    // A selection without content needs no key.
    bad.extractEntries({"src/empty"}, dir / "bad", {});
    EXPECT_TRUE(fs::exists(dir / "bad" / "src" / "empty"));
}

TEST(Extract, UnsafeNamesStopBeforeAnyContentIsWritten) {
    // Climbing in the middle and at the start of a path, an absolute path, a drive with and
    // without a slash, and a "." component. Drive forms are refused on every platform, since an
    // archive may be opened on a system other than the one it was made on.
    for (const char* unsafe : {"a/../b", "../evil", "/abs", "C:/x", "c:x", "x/./y"}) {
        auto image = ArchiveImage::oneFile();
        // The bad name stands between two harmless folders, so what is on disk afterwards shows
        // where extraction stopped. The block and its hashes are valid, which leaves the name as
        // the only thing to object to.
        image.rawDirectory = DirectoryBytes()
                                 .blockCount(1)
                                 .block({0, 5, 5, xxh3(image.blockData)})
                                 .entryCount(3)
                                 .entry("first", true, 0, 0, 0, 0)
                                 .entry(unsafe, false, 5, 0, 0, xxh3(image.blockData))
                                 .entry("later", true, 0, 0, 0, 0)
                                 .bytes;
        test::TempDir dir;
        test::writeFile(dir / "a.kiv", image.build());
        // Opening succeeds: names are judged only when an entry is about to be extracted, so
        // listing such an archive still works.
        Reader reader(dir / "a.kiv", {});
        for (int selected = 0; selected < 2; ++selected) {
            const auto out = dir / (selected ? "sel" : "all");
            try {
                if (selected) {
                    reader.extractEntries({"first", unsafe, "later"}, out, {});
                } else {
                    reader.extractAll(out, {});
                }
                ADD_FAILURE() << unsafe;
            } catch (const Corrupted& e) {
                EXPECT_EQ(std::string(e.what()),
                          std::string("corrupted archive: unsafe entry path: ") + unsafe);
            }
            // Names are checked as each entry is reached, not all in advance. "first" has been
            // made by then and stays, and "later" is never reached.
            EXPECT_TRUE(fs::is_directory(out / "first"));
            EXPECT_FALSE(fs::exists(out / "later"));
            // Joined to the output folder, "../evil" would land here, one level above it.
            EXPECT_FALSE(fs::exists(dir / "evil"));
            EXPECT_FALSE(fs::exists(dir / "b"));
        }
    }
}

// One way to spoil a good image and the exact error it must lead to. The damage is a std::function
// because some cases capture local helpers and others capture nothing.
struct DamageCase {
    const char* name;
    std::function<void(ArchiveImage&)> damage;
    const char* message;
};

// One 5-byte stored block holding file "a.txt" (for most cases) with the damage applied.
TEST(Extract, DamagedContentFailsWithItsMessage) {
    // The hash of the untouched content. Cases that leave the block bytes alone pass it as the
    // block hash, so the block checksum holds and the check they aim at is the one that fails.
    const std::uint64_t hello = xxh3(Bytes{'h', 'e', 'l', 'l', 'o'});
    const auto directory = [](std::uint8_t codec, std::uint32_t raw, std::uint32_t stored,
                              std::uint64_t blockHash, std::uint64_t size, std::uint64_t contentHash) {
        // Codec, decoded size, stored size and hash describe the block. The entry takes a name, a
        // folder flag, its size, the first block, the offset in that block and the content hash.
        // Here the file always starts at block 0, offset 0.
        return DirectoryBytes()
            .blockCount(1)
            .block({codec, raw, stored, blockHash})
            .entryCount(1)
            .entry("a.txt", false, size, 0, 0, contentHash)
            .bytes;
    };
    // Each case breaks one rule and keeps the earlier ones. For the stored size mismatch, codec 0
    // copies bytes unchanged, so a decoded size of 4 cannot go with 5 stored bytes, yet the block
    // hash still matches and does not mask the error.
    const DamageCase cases[] = {
        {"block byte changed", [](ArchiveImage& i) { i.blockData[2] ^= 1; },
         "corrupted archive: block checksum mismatch"},
        {"content changed, block hash recomputed",
         [&](ArchiveImage& i) {
             i.blockData[2] ^= 1;
             // Must follow the change above, so that the block hash covers the altered byte and
             // passes. Only the content hash still describes "hello", which moves the failure from
             // the block to the file.
             i.rawDirectory = directory(0, 5, 5, xxh3(i.blockData), 5, hello);
         },
         "corrupted archive: content checksum mismatch: a.txt"},
        {"stored size mismatch", [&](ArchiveImage& i) { i.rawDirectory = directory(0, 4, 5, hello, 4, 0); },
         "corrupted archive: stored block size mismatch"},
        {"unknown codec", [&](ArchiveImage& i) { i.rawDirectory = directory(7, 5, 5, hello, 5, hello); },
         "corrupted archive: unknown block codec"},
        {"not zstd", [&](ArchiveImage& i) { i.rawDirectory = directory(1, 5, 5, hello, 5, hello); },
         "corrupted archive: zstd block decode failed"},
        {"not xz", [&](ArchiveImage& i) { i.rawDirectory = directory(2, 5, 5, hello, 5, hello); },
         "corrupted archive: lzma block decode failed"},
        {"entry shorter than the data",
         [&](ArchiveImage& i) { i.rawDirectory = directory(0, 5, 5, hello, 4, 0); },
         "corrupted archive: entry sizes do not match block data"},
        {"entry longer than the data",
         [&](ArchiveImage& i) { i.rawDirectory = directory(0, 5, 5, hello, 6, 0); },
         "corrupted archive: entry sizes do not match block data"},
        {"entry not at the start",
         [&](ArchiveImage& i) {
             // Offset 1 plus size 4 ends at 5, exactly where the data ends, so a check of the end
             // alone would accept it. The skipped first byte is what must be noticed.
             i.rawDirectory = DirectoryBytes()
                                  .blockCount(1)
                                  .block({0, 5, 5, hello})
                                  .entryCount(1)
                                  .entry("a.txt", false, 4, 0, 1, 0)
                                  .bytes;
         },
         "corrupted archive: non-contiguous entry layout"},
        {"overlapping entries",
         [&](ArchiveImage& i) {
             // The sizes add up to 3 + 2 = 5, just like the data, but b starts at 2 although a
             // ends at 3. Only comparing each start with the previous end finds this.
             i.rawDirectory = DirectoryBytes()
                                  .blockCount(1)
                                  .block({0, 5, 5, hello})
                                  .entryCount(2)
                                  .entry("a", false, 3, 0, 0, 0)
                                  .entry("b", false, 2, 0, 2, 0)
                                  .bytes;
         },
         "corrupted archive: non-contiguous entry layout"},
        {"sizes that wrap around",
         [&](ArchiveImage& i) {
             // UINT64_MAX - 10 plus 16 wraps to 5, the true length of the data. A check that
             // merely summed the sizes in 64 bits would accept these entries.
             i.rawDirectory = DirectoryBytes()
                                  .blockCount(1)
                                  .block({0, 5, 5, hello})
                                  .entryCount(2)
                                  .entry("a", false, UINT64_MAX - 10, 0, 0, 0)
                                  .entry("b", false, 16, 0, 0, 0)
                                  .bytes;
         },
         "corrupted archive: non-contiguous entry layout"},
    };
    for (const auto& c : cases) {
        // A fresh image for each case, since the damage functions edit it in place.
        ArchiveImage image = ArchiveImage::oneFile();
        c.damage(image);
        test::TempDir dir;
        test::writeFile(dir / "a.kiv", image.build());
        Reader reader(dir / "a.kiv", {});  // opening does not look at the blocks
        try {
            reader.extractAll(dir / "out", {});
            ADD_FAILURE() << c.name;
        } catch (const Corrupted& e) {
            EXPECT_STREQ(e.what(), c.message) << c.name;
        }
    }
}

TEST(Extract, ContentMismatchLeavesTheCompleteFile) {
    ArchiveImage image = ArchiveImage::oneFile();
    image.blockData[0] = 'j';
    image.rawDirectory = DirectoryBytes()
                             .blockCount(1)
                             .block({0, 5, 5, xxh3(image.blockData)})
                             .entryCount(1)
                             .entry("a.txt", false, 5, 0, 0, xxh3(Bytes{'h', 'e', 'l', 'l', 'o'}))
                             .bytes;
    test::TempDir dir;
    test::writeFile(dir / "a.kiv", image.build());
    Reader reader(dir / "a.kiv", {});
    EXPECT_THROW(reader.extractEntries({"a.txt"}, dir / "sel", {}), Corrupted);
    // The changed content is left in place: the mismatch is known only once all bytes are out, and
    // where no older file is at stake the complete file is kept.
    EXPECT_EQ(test::readFile(dir / "sel" / "a.txt"), (Bytes{'j', 'e', 'l', 'l', 'o'}));
    EXPECT_THROW(reader.extractAll(dir / "all", {}), Corrupted);
    EXPECT_EQ(test::readFile(dir / "all" / "a.txt"), (Bytes{'j', 'e', 'l', 'l', 'o'}));
    // It never takes the place of a file that was there.
    for (const bool selected : {false, true}) {
        const fs::path out = dir / (selected ? "old-sel" : "old-all");
        test::writeFile(out / "a.txt", std::string("mine"));
        EXPECT_THROW(selected ? reader.extractEntries({"a.txt"}, out, {}) : reader.extractAll(out, {}),
                     Corrupted);
        EXPECT_EQ(test::readFile(out / "a.txt"), (Bytes{'m', 'i', 'n', 'e'})) << selected;
        // The listing shows more than the check before it: no second file, such as a partly
        // renamed one, remains beside the old a.txt.
        EXPECT_EQ(test::listTree(out), std::set<std::string>{"a.txt"}) << selected;
    }
}

// The content hash of a file that spans blocks is taken apart from the writing: a change in its
// middle block (block hashes recomputed) must still be caught, and caught as that file's fault.
TEST(Extract, AChangeInsideAFileAcrossBlocksIsCaughtWithAnyThreadCount) {
    constexpr std::uint32_t kBlock = 65536;
    const Bytes original = test::randomBytes(3 * kBlock, 5);
    const auto part = [&](std::size_t from, std::size_t n) {
        return Bytes(original.begin() + static_cast<std::ptrdiff_t>(from),
                     original.begin() + static_cast<std::ptrdiff_t>(from + n));
    };
    // The three files share the data without gaps: 100 bytes, then 196458, then 50, together 3 *
    // 65536 = 196608. So big.bin starts in block 0 and ends in block 2, and both of its neighbours
    // share a block with it.
    const std::size_t bigSize = 3 * kBlock - 150;
    ArchiveImage image;
    image.blockData = original;
    // Position 65543 lies in block 1, which belongs to big.bin alone, so neither neighbour is
    // affected. The untouched copy is kept in original for the content hashes.
    image.blockData[kBlock + 7] ^= 1;
    // Hashes the blocks as they are now, after the change, so every block checksum holds. The
    // content hashes below come from original, and only the one for big.bin disagrees.
    const auto block = [&](std::size_t i) {
        return test::RawBlock{0, kBlock, kBlock,
                              xxh3(std::span(image.blockData).subspan(i * kBlock, kBlock))};
    };
    image.rawDirectory = DirectoryBytes()
                             .blockCount(3)
                             .block(block(0))
                             .block(block(1))
                             .block(block(2))
                             .entryCount(3)
                             .entry("first.txt", false, 100, 0, 0, xxh3(part(0, 100)))
                             .entry("big.bin", false, bigSize, 0, 100, xxh3(part(100, bigSize)))
                             .entry("last.txt", false, 50, 2, kBlock - 50, xxh3(part(3 * kBlock - 50, 50)))
                             .bytes;
    test::TempDir dir;
    test::writeFile(dir / "a.kiv", image.build());
    for (const std::uint32_t threads : {1u, 8u}) {
        ReadOptions options;
        options.threads = threads;
        const auto out = dir / ("out" + std::to_string(threads));
        try {
            Reader(dir / "a.kiv", options).extractAll(out, {});
            ADD_FAILURE() << threads;
        } catch (const Corrupted& e) {
            EXPECT_EQ(std::string(e.what()), "corrupted archive: content checksum mismatch: big.bin");
        }
        EXPECT_EQ(test::readFile(out / "first.txt"), part(0, 100));
        // The bytes of last.txt are intact, but it comes after the damaged file. It must not
        // remain on disk at either thread count, even if a worker had its block ready.
        EXPECT_FALSE(fs::exists(out / "last.txt"));
    }
}

TEST(Extract, SelectedExtractionOfBadLocations) {
    const std::uint64_t hello = xxh3(Bytes{'h', 'e', 'l', 'l', 'o'});
    struct Case {
        std::uint64_t size;
        std::uint32_t offset;
        const char* message;
    };
    // Entry a.txt in block 0: running past the last block, or starting beyond a short block.
    const Case cases[] = {{10, 0, "corrupted archive: block index out of range"},
                          {1, 7, "corrupted archive: entry offset out of range"}};
    for (const auto& c : cases) {
        ArchiveImage image = ArchiveImage::oneFile();
        image.rawDirectory = DirectoryBytes()
                                 .blockCount(1)
                                 .block({0, 5, 5, hello})
                                 .entryCount(1)
                                 .entry("a.txt", false, c.size, 0, c.offset, 0)
                                 .bytes;
        test::TempDir dir;
        test::writeFile(dir / "a.kiv", image.build());
        try {
            Reader(dir / "a.kiv", {}).extractEntries({"a.txt"}, dir / "out", {});
            ADD_FAILURE() << c.message;
        } catch (const Corrupted& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(Extract, EmbeddedArchiveInsideALargerFile) {
    test::TempDir dir;
    test::writeFile(dir / "in" / "f.txt", test::textBytes(100000));
    WriteOptions options;
    options.blockSize = 65536;
    create(dir / "a.kiv", {dir / "in"}, options, {});
    Bytes installer = test::randomBytes(1000);
    const Bytes archive = test::readFile(dir / "a.kiv");
    installer.insert(installer.end(), archive.begin(), archive.end());
    // Bytes after the archive mean its end cannot be taken from the end of the file;
    // embeddedLength has to say where it stops.
    const Bytes tail = test::randomBytes(77);
    installer.insert(installer.end(), tail.begin(), tail.end());
    test::writeFile(dir / "setup.exe", installer);
    ReadOptions read;
    // Matches the 1000 random bytes placed in front. Positions inside the archive then count from
    // here and not from the start of the file.
    read.embeddedOffset = 1000;
    read.embeddedLength = archive.size();
    Reader reader(dir / "setup.exe", read);
    EXPECT_EQ(reader.info().volumeCount, 1u);
    reader.extractAll(dir / "out", {});
    EXPECT_EQ(test::readFile(dir / "out" / "in" / "f.txt"), test::textBytes(100000));
}

TEST(Extract, ASplitArchiveOpensThroughAnyVolume) {
    test::TempDir dir;
    // Stored without compression, 200000 bytes are three volumes of 65536 and 3392 bytes over,
    // hence the four volumes expected below.
    test::writeFile(dir / "in" / "f.bin", test::randomBytes(200000));
    WriteOptions options;
    options.codec = 0;
    options.blockSize = 65536;
    options.volumeSize = 65536;
    create(dir / "s.kiv", {dir / "in"}, options, {});
    for (const fs::path& path :
         {dir / "s.kiv", volumeFileName(dir / "s.kiv", 1), volumeFileName(dir / "s.kiv", 3)}) {
        Reader reader(path, {});
        EXPECT_EQ(reader.info().volumeCount, 4u);
        // The folder "in" and its file. The full index is available whichever volume the reader
        // was given.
        EXPECT_EQ(reader.entries().size(), 2u);
    }
}

#ifndef _WIN32
TEST(Extract, AFullDiskIsReportedNotHiddenInAShortFile) {
    // Stored blocks and compressed ones, which are decoded into the file's place alike.
    for (const std::uint8_t codec : {0, 1}) {
        SCOPED_TRACE(int(codec));
        test::TempDir dir;
        // Both sizes exceed the 200000 bytes allowed later, so the output cannot fit. The text
        // shrinks in the archive, but what counts is its extracted size.
        test::writeFile(dir / "in" / "f.bin",
                        codec == 0 ? test::randomBytes(300000) : test::textBytes(600000));
        WriteOptions options;
        options.codec = codec;
        options.blockSize = 65536;
        create(dir / "a.kiv", {dir / "in"}, options, {});
        Reader reader(dir / "a.kiv", {});
        // Set only after the archive is written, because the stored one is itself larger than the
        // limit. It ends with the loop body, so the next codec can create its archive unhindered.
        test::ResourceLimit limit(RLIMIT_FSIZE, 200000);
        for (int selected = 0; selected < 2; ++selected) {
            try {
                if (selected) {
                    reader.extractEntries({"in/f.bin"}, dir / "sel", {});
                } else {
                    reader.extractAll(dir / "all", {});
                }
                ADD_FAILURE() << "extraction reported success";
            } catch (const KivError& e) {
                // Both ways of extracting must report the same message, whether the space runs out
                // when it is reserved or when the bytes are written.
                EXPECT_STREQ(e.what(), "write failed (disk full?)");
            }
        }
    }
}

// A file's space is reserved before its blocks are read: never more than they can produce, so a
// few bytes declaring a large file fail as the damage they are, not as a full disk, and claim no
// disk space on the way.
TEST(Extract, SpaceIsReservedOnlyForWhatTheBlocksCanProduce) {
    constexpr std::uint32_t kClaimed = format::kMaxBlockSize;
    for (const auto& c : test::claimingBlocks(kClaimed)) {
        SCOPED_TRACE(c.label);
        test::TempDir dir;
        ArchiveImage image;
        // Raised to the claimed size so that the block does not exceed the header's own block
        // size, and the claim gets as far as extraction.
        image.header.blockSize = kClaimed;
        image.blockData = c.stored;
        // Taken over the few stored bytes, so the block checksum holds and the false claim about
        // the decoded size is left as the only fault.
        const std::uint64_t hash = xxh3(c.stored);
        image.rawDirectory =
            DirectoryBytes()
                .blockCount(1)
                .block({c.codec, kClaimed, static_cast<std::uint32_t>(c.stored.size()), hash})
                .entryCount(1)
                .entry("big.bin", false, kClaimed, 0, 0, 0)
                .bytes;
        test::writeFile(dir / "a.kiv", image.build());
        ReadOptions read;
        read.threads = 2;
        Reader reader(dir / "a.kiv", read);
        // A disk with room for far less than the file claims.
        test::ResourceLimit limit(RLIMIT_FSIZE, 16 << 20);
        // The expected message is the codec's. Were the space reserved from the size the entry
        // declares, the 16 MiB limit would be hit first and the error would be about a full disk.
        test::expectKivError([&] { reader.extractAll(dir / "out", {}); }, c.message);
    }
}
#endif

}  // namespace
}  // namespace kiv
