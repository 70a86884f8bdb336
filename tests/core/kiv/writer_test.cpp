// What kiv::create writes, byte by byte where the layout matters, and what it leaves behind when it
// fails.
#include "kiv/writer.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>

#include "common/errors.h"
#include "common/little_endian.h"
#include "common/paths.h"
#include "common/volume_names.h"
#include "kiv/codec.h"
#include "kiv/format.h"
#include "kiv/hash.h"
#include "kiv/reader.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace kiv {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// Codec 0 keeps blocks uncompressed, so without a password a block takes as many bytes in the
// archive as it holds and the tests below can work out offsets by hand. 65536 is also the smallest
// block size that create accepts; OptionChecksTouchNothing shows 65535 being refused.
WriteOptions storeOptions() {
    WriteOptions options;
    options.codec = 0;
    options.blockSize = 65536;
    options.threads = 2;
    return options;
}

// The raw directory of an unencrypted archive, decoded straight from the file's bytes.
struct Decoded {
    format::Header header;
    format::Footer footer;
    format::Directory directory;
};

// The parts must be decoded in this order: the footer needs the header, and only the footer tells
// where the directory starts and how long it is. It works on a whole archive in one piece, not on
// a single volume, and needs a directory that is not encrypted. The input must hold at least 48
// bytes, because span::last does not check its argument at run time.
Decoded decode(const Bytes& archive) {
    Decoded d;
    d.header = format::decodeHeader(archive);
    d.footer = format::decodeFooter(std::span(archive).last(48), d.header);
    const auto stored = std::span(archive).subspan(d.footer.directoryOffset, d.footer.directoryStoredLength);
    d.directory = format::decodeDirectory(stored, d.header, d.footer);
    return d;
}

// An empty file counts as a file but makes no block, so the archive is just header, directory and
// footer.
TEST(Writer, OneEmptyFile) {
    test::TempDir dir;
    test::writeFile(dir / "empty", Bytes{});
    const auto result = create(dir / "a.kiv", {dir / "empty"}, storeOptions(), {});
    EXPECT_EQ(result.files, 1u);
    EXPECT_EQ(result.blocks, 0u);
    EXPECT_EQ(result.inputBytes, 0u);
    const Bytes bytes = test::readFile(dir / "a.kiv");
    EXPECT_EQ(result.archiveBytes, bytes.size());
    const Decoded d = decode(bytes);
    // The header takes 40 bytes and no block follows it, so the directory starts right there.
    EXPECT_EQ(d.footer.directoryOffset, 40u);
    ASSERT_EQ(d.directory.entries.size(), 1u);
    const Entry& e = d.directory.entries[0];
    EXPECT_EQ(e.name, "empty");
    EXPECT_EQ(e.size, 0u);
    // With no content there is no block to point to, so hash, block and offset all hold zero.
    // Block 0 does not exist here, and a consumer has to look at the size before it uses the
    // index.
    EXPECT_EQ(e.contentHash, 0u);
    EXPECT_EQ(e.block, 0u);
    EXPECT_EQ(e.offset, 0u);
    EXPECT_TRUE(d.directory.blocks.empty());
    EXPECT_EQ(bytes.size(), 40u + d.footer.directoryStoredLength + 48u);
}

// The big file is exactly two blocks long, 131072 bytes, so it ends on a block boundary. The next
// file must then open block 2, with no empty block in between, and the two small files must share
// that block.
TEST(Writer, BlockBoundariesAndSharedBlocks) {
    test::TempDir dir;
    const Bytes big = test::randomBytes(2 * 65536, 1);
    test::writeFile(dir / "in" / "1big", big);
    test::writeFile(dir / "in" / "2small", test::randomBytes(10, 2));
    test::writeFile(dir / "in" / "3small", test::randomBytes(10, 3));
    // Listed as files, so the order is ours rather than the directory enumeration's.
    create(dir / "a.kiv", {dir / "in" / "1big", dir / "in" / "2small", dir / "in" / "3small"}, storeOptions(),
           {});
    const Bytes bytes = test::readFile(dir / "a.kiv");
    const Decoded d = decode(bytes);
    ASSERT_EQ(d.directory.blocks.size(), 3u);
    EXPECT_EQ(d.directory.blocks[0].rawSize, 65536u);
    EXPECT_EQ(d.directory.blocks[1].rawSize, 65536u);
    // 10 + 10 bytes: the last block is closed at the end of the input and is not padded to the
    // block size.
    EXPECT_EQ(d.directory.blocks[2].rawSize, 20u);
    const auto& entries = d.directory.entries;
    EXPECT_EQ(entries[1].block, 2u);
    EXPECT_EQ(entries[1].offset, 0u);
    EXPECT_EQ(entries[2].block, 2u);
    // The offset counts within the block's raw bytes, so the third file starts where the ten bytes
    // of the second one end.
    EXPECT_EQ(entries[2].offset, 10u);
    // The content hash covers the whole file across both of its blocks, unlike the block hashes
    // below, which cover one stored block each.
    EXPECT_EQ(entries[0].contentHash, xxh3(big));
    // Stored blocks lie back to back from offset 40, each hashed as stored.
    std::uint64_t at = 40;
    for (const auto& block : d.directory.blocks) {
        EXPECT_EQ(xxh3(std::span(bytes).subspan(at, block.storedSize)), block.hash);
        at += block.storedSize;
    }
    // The running offset must end exactly at the directory, so there is no gap after the last
    // block: 40 + 65536 + 65536 + 20 = 131132.
    EXPECT_EQ(at, d.footer.directoryOffset);
    // The raw bytes can be compared in place only because codec 0 and no password leave the blocks
    // as they were read.
    EXPECT_TRUE(std::equal(big.begin(), big.end(), bytes.begin() + 40));
}

// The codec is chosen per block: one that does not get smaller is stored with codec 0, while the
// header still names the codec that was asked for. Readers must therefore go by the block's own
// codec.
TEST(Writer, IncompressibleBlocksAreStoredAndTheHeaderKeepsTheCodec) {
    test::TempDir dir;
    // The text fills block 0 exactly, so the 30000 bytes of noise land alone in block 1 and each
    // block has one clear outcome.
    Bytes data = test::textBytes(65536);
    const Bytes noise = test::randomBytes(30000);
    data.insert(data.end(), noise.begin(), noise.end());
    test::writeFile(dir / "f", data);
    for (bool encrypted : {false, true}) {
        WriteOptions options = storeOptions();
        options.codec = 2;
        // An empty password means no encryption, so the one loop covers both forms.
        options.password = encrypted ? "pw" : "";
        create(dir / "a.kiv", {dir / "f"}, options, {});
        Reader reader(dir / "a.kiv", {options.password});
        EXPECT_EQ(reader.info().codec, 2);
        // Only the blocks are sealed, so the directory decodes from the bytes as they are.
        const Decoded d = decode(test::readFile(dir / "a.kiv"));
        // Sealing adds 16 bytes to a block, also to one that was not compressed: block 1 takes
        // 30000 bytes in the plain archive and 30016 in the encrypted one.
        const std::uint64_t tag = encrypted ? 16 : 0;
        ASSERT_EQ(d.directory.blocks.size(), 2u);
        EXPECT_EQ(d.directory.blocks[0].codec, 2);
        EXPECT_LT(d.directory.blocks[0].storedSize, 65536u);
        EXPECT_EQ(d.directory.blocks[1].codec, 0);
        EXPECT_EQ(d.directory.blocks[1].storedSize, 30000u + tag);
        // The second pass extracts over the files of the first, so an existing file in the
        // destination has to be replaced without an error.
        reader.extractAll(dir / "out", {});
        EXPECT_EQ(test::readFile(dir / "out" / "f"), data);
    }
}

// Each case writes the same file with other options, then checks the raw header and what the
// reader reports.
TEST(Writer, HeaderFieldsForPasswordsAndVolumes) {
    test::TempDir dir;
    test::writeFile(dir / "f", test::textBytes(300000));
    struct Case {
        std::string password;
        bool encryptIndex;
        std::uint64_t volumeSize;
        std::uint16_t flags;
    };
    // The flags add up: a password gives 1, an encrypted index 2 and volumes 4. So a password with
    // an encrypted index is 1 + 2 = 3, and all three together are 7.
    const Case cases[] = {{"", false, 0, 0},
                          {"pw", false, 0, 1},
                          {"pw", true, 0, 3},
                          {"", false, 65536, 4},
                          {"pw", true, 65536, 7}};
    for (const auto& c : cases) {
        WriteOptions options = storeOptions();
        options.password = c.password;
        options.encryptIndex = c.encryptIndex;
        options.volumeSize = c.volumeSize;
        const auto result = create(dir / "a.kiv", {dir / "f"}, options, {});
        // In a split archive the header sits at the start of volume 1, so that file is the one to
        // decode.
        const fs::path first = c.volumeSize ? volumeFileName(dir / "a.kiv", 1) : dir / "a.kiv";
        const Bytes head = test::readFile(first);
        const format::Header header = format::decodeHeader(head);
        EXPECT_EQ(header.flags, c.flags);
        // Without a password the cipher, key derivation and salt fields must all be zero, so no
        // leftover values get into the header.
        if (c.password.empty()) {
            EXPECT_EQ(header.cipher, 0);
            EXPECT_EQ(header.kdfOps, 0u);
            EXPECT_EQ(header.kdfMemKiB, 0u);
            EXPECT_EQ(header.salt, (std::array<std::uint8_t, 16>{}));
        } else {
            EXPECT_NE(header.cipher, 0);
            EXPECT_EQ(header.kdfOps, 2u);
            EXPECT_EQ(header.kdfMemKiB, 65536u);
            EXPECT_NE(header.salt, (std::array<std::uint8_t, 16>{}));
        }
        ReadOptions read;
        read.password = c.password;
        // The reader gets the unnumbered name in both forms. For a split archive it has to find
        // the numbered volumes from it, which the volume size below confirms.
        Reader reader(dir / "a.kiv", read);
        EXPECT_EQ(reader.info().volumeSize, c.volumeSize);
        if (c.volumeSize) {
            std::uint64_t sum = 0;
            // Volumes are numbered from 1 without gaps. The loop stops at the first number that
            // has no file, so a gap would make the sum too small and fail the check after it.
            for (int n = 1; fs::exists(volumeFileName(dir / "a.kiv", n)); ++n) {
                const auto size = fs::file_size(volumeFileName(dir / "a.kiv", n));
                // The limit is an upper bound because the last volume holds only what is left
                // over.
                EXPECT_LE(size, c.volumeSize);
                sum += size;
            }
            EXPECT_EQ(sum, result.archiveBytes);
            // Division rounded up: 300000 bytes would give (300000 + 65535) / 65536 = 5. The
            // directory and the other parts add a little to that, but five volumes have room for
            // 327680 bytes.
            EXPECT_EQ(reader.info().volumeCount, (result.archiveBytes + 65535) / 65536);
        }
    }
}

// Blocks may be finished in any order when several threads work on them, yet they must reach the
// archive in input order. Anything that depends on timing or on the number of workers would show
// up here as a second hash.
TEST(Writer, SameInputsGiveTheSameBytesWithAnyThreadCount) {
    test::TempDir dir;
    const char* names[] = {"f0", "f1", "f2", "f3", "f4", "f5"};
    for (int i = 0; i < 6; ++i) {
        // Text and noise alternate so that blocks differ in how much work they are. The sizes are
        // no multiples of 65536, so blocks also span the end of one file and the start of the
        // next.
        test::writeFile(dir / "in" / names[i],
                        i % 2 ? test::textBytes(150000 + i) : test::randomBytes(90000, i));
    }
    std::set<std::uint64_t> outputs;  // hashes of the archives: equal bytes give one hash
    for (unsigned threads : {1u, 2u, 7u, 0u}) {
        // Built from the defaults rather than from storeOptions, so the codec is whatever create
        // uses when none is chosen.
        WriteOptions options;
        options.blockSize = 65536;
        options.threads = threads;
        const auto path = dir / "t.kiv";
        create(path, {dir / "in"}, options, {});
        outputs.insert(xxh3(test::readFile(path)));
    }
    EXPECT_EQ(outputs.size(), 1u);
}

// Options are checked before the file system is changed. A refused call must neither create an
// archive nor remove a volume that is already there.
TEST(Writer, OptionChecksTouchNothing) {
    struct Case {
        WriteOptions options;
        const char* message;
    };
    // Starts from options that are valid and changes one field, so each case can fail only on the
    // check it is meant for.
    auto with = [](auto change) {
        WriteOptions o = storeOptions();
        change(o);
        return o;
    };
    // The sizes sit one step outside their limits: 65535 is one below the smallest block and
    // volume size, and 1073741825 is one above 1 GiB, which is 1073741824.
    const Case cases[] = {
        {with([](WriteOptions& o) { o.blockSize = 65535; }), "block size out of range"},
        {with([](WriteOptions& o) { o.blockSize = 1073741825; }), "block size out of range"},
        {with([](WriteOptions& o) { o.encryptIndex = true; }), "header encryption requires a password"},
        {with([](WriteOptions& o) { o.volumeSize = 65535; }), "volume size too small"},
        {with([](WriteOptions& o) { o.codec = 3; }), "unknown codec"},
    };
    test::TempDir dir;
    test::writeFile(dir / "f", std::string("x"));
    // An older volume under the name that a split write would use. It must still be there after
    // each refusal.
    test::writeFile(dir / "a.kiv.001", std::string("old volume"));
    for (const auto& c : cases) {
        try {
            create(dir / "a.kiv", {dir / "f"}, c.options, {});
            // ADD_FAILURE records the failure and goes on, so the remaining cases still run; FAIL
            // would leave the test.
            ADD_FAILURE() << c.message;
        } catch (const KivError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_FALSE(fs::exists(dir / "a.kiv"));
        EXPECT_TRUE(fs::exists(dir / "a.kiv.001"));
    }
    // The smallest allowed volume size passes, and the older volume in the way is no reason to
    // fail.
    WriteOptions ok = storeOptions();
    ok.volumeSize = 65536;
    EXPECT_NO_THROW(create(dir / "a.kiv", {dir / "f"}, ok, {}));
}

// FAIL returns from the test instead of throwing, so the catch blocks cannot swallow it.
TEST(Writer, InputErrors) {
    test::TempDir dir;
    try {
        create(dir / "a.kiv", {"no/such/input"}, storeOptions(), {});
        FAIL();
    } catch (const KivError& e) {
        EXPECT_STREQ(e.what(), "input not found: no/such/input");
    }
    try {
        create(dir / "a.kiv", {}, storeOptions(), {});
        FAIL();
    } catch (const KivError& e) {
        EXPECT_STREQ(e.what(), "nothing to archive");
    }
    // The root has no last path component, so there is nothing to name its entry after, and it is
    // refused.
    EXPECT_THROW(create(dir / "a.kiv", {fs::path(dir.path()).root_path()}, storeOptions(), {}), KivError);
    EXPECT_FALSE(fs::exists(dir / "a.kiv"));
}

TEST(Writer, ProgressComesFromOneOtherThreadOncePerBlock) {
    test::TempDir dir;
    // 262151 bytes make four full blocks and one of 7 bytes, which is why five calls are expected.
    test::writeFile(dir / "f", test::textBytes(65536 * 4 + 7));
    std::vector<std::pair<std::uint64_t, std::uint64_t>> calls;
    std::set<std::thread::id> threads;
    std::mutex mutex;
    const auto result =
        create(dir / "a.kiv", {dir / "f"}, storeOptions(), [&](std::uint64_t done, std::uint64_t total) {
            // The callback runs on another thread. The lock keeps the containers intact even if
            // calls came from several threads at once, so that such an error shows in the set of
            // thread ids and not as a crash.
            std::lock_guard lock(mutex);
            calls.emplace_back(done, total);
            threads.insert(std::this_thread::get_id());
        });
    // An assertion, because back() below needs at least one call. No lock is taken here, since
    // create has returned.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls.back().first, result.inputBytes);
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].second, result.inputBytes);
        // Reports come in order and count raw input bytes: 65536, 131072, 196608, 262144 and then
        // 262151, where the minimum cuts the last step down to the real size.
        EXPECT_EQ(calls[i].first, std::min<std::uint64_t>((i + 1) * 65536, result.inputBytes));
    }
    EXPECT_EQ(threads.size(), 1u);
    EXPECT_FALSE(threads.contains(std::this_thread::get_id()));

    calls.clear();
    // An empty folder is still an entry, so create accepts it, unlike the empty input list that
    // fails with "nothing to archive".
    fs::create_directories(dir / "emptydir");
    create(dir / "b.kiv", {dir / "emptydir"}, storeOptions(),
           [&](std::uint64_t d, std::uint64_t t) { calls.emplace_back(d, t); });
    EXPECT_TRUE(calls.empty()) << "no block, no progress";
}

// The exception is thrown on the thread that reports progress and has to reach the caller of
// create with its type kept. By then some of the eight blocks are already done, so there is output
// to clean up.
TEST(Writer, ACancelLeavesNoArchiveOrVolumeBehind) {
    test::TempDir dir;
    test::writeFile(dir / "in" / "f", test::randomBytes(65536 * 8));
    // Both values are spelled as std::uint64_t because the braced list must have a single element
    // type.
    for (std::uint64_t volumeSize : {std::uint64_t{0}, std::uint64_t{65536}}) {
        WriteOptions options = storeOptions();
        options.volumeSize = volumeSize;
        int calls = 0;
        EXPECT_THROW(create(dir / "out.kiv", {dir / "in"}, options,
                            [&](std::uint64_t, std::uint64_t) {
                                // The third of at least eight reports: late enough that blocks
                                // have been finished, early enough that the archive is not.
                                if (++calls == 3) {
                                    throw Canceled();
                                }
                            }),
                     Canceled);
        // Counts everything in the top folder, so a temporary file under any name would be noticed
        // too.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
            << "only in/ remains";
    }
}

// Work in progress must not touch the file under the final name, because a cancel has to leave the
// older one in place.
TEST(Writer, ACancelLeavesAnOlderArchiveOfTheSameNameAsItWas) {
    test::TempDir dir;
    test::writeFile(dir / "in" / "f", test::randomBytes(65536 * 8));
    for (std::uint64_t volumeSize : {std::uint64_t{0}, std::uint64_t{65536}}) {
        WriteOptions options = storeOptions();
        options.volumeSize = volumeSize;
        // The older file takes the name that the new archive would end up with: the plain one, or
        // volume 1 for a split write.
        const fs::path old = dir / (volumeSize == 0 ? "old.kiv" : "old.kiv.001");
        test::writeFile(old, std::string("the older archive"));
        int calls = 0;
        EXPECT_THROW(create(dir / "old.kiv", {dir / "in"}, options,
                            [&](std::uint64_t, std::uint64_t) {
                                if (++calls == 3) {
                                    throw Canceled();
                                }
                            }),
                     Canceled);
        // "the older archive" has 17 characters, so the size tells whether the old content is
        // still there.
        EXPECT_EQ(test::readFile(old).size(), 17u) << volumeSize;
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2)
            << "in/ and the older archive, no temporary file";
        // Without this the second pass would find three entries instead of two.
        fs::remove(old);
    }
}

// The size of an input is taken before its content is read. If fewer bytes arrive than were
// counted, create must fail, since the directory would otherwise describe data that is not in the
// archive.
TEST(Writer, AFileThatShrinksWhileBeingReadFailsAndLeavesNothing) {
    test::TempDir dir;
    test::writeFile(dir / "in" / "a", test::randomBytes(65536 * 12));
    test::writeFile(dir / "in" / "b", test::randomBytes(65536));
    WriteOptions options = storeOptions();
    options.threads = 1;
    options.volumeSize = 65536;
    bool shrunk = false;
    try {
        // With one worker the reader is at most a few blocks ahead of the first report, so b is
        // still unread when it shrinks.
        create(dir / "out.kiv", {dir / "in" / "a", dir / "in" / "b"}, options,
               [&](std::uint64_t, std::uint64_t) {
                   // Shrinks the file once, at the first report. At that point 11 of the 12 blocks
                   // of a are still to be reported, which gives the distance that the comment
                   // above relies on.
                   if (!shrunk) {
                       shrunk = true;
                       test::writeFile(dir / "in" / "b", Bytes(5, 1));
                   }
               });
        FAIL();
    } catch (const KivError& e) {
        // The message gives the entry name "b", not the path on disk.
        EXPECT_STREQ(e.what(), "failed to read input (file changed?): b");
    }
    EXPECT_FALSE(fs::exists(dir / "out.kiv"));
    EXPECT_FALSE(fs::exists(dir / "out.kiv.001"));
}

// An input is named after its last path component. Two files called a.txt therefore give two
// entries of the same name, kept in the order of the inputs, and the folder D/A is stored as A
// without its parent.
TEST(Writer, EntryNamesAndOrder) {
    test::TempDir dir;
    test::writeFile(dir / "x" / "a.txt", std::string("1"));
    test::writeFile(dir / "y" / "a.txt", std::string("2"));
    test::writeFile(dir / "D" / "A" / "S" / "b.txt", std::string("3"));
    fs::create_directories(dir / "D" / "A" / "empty");
    create(dir / "o.kiv", {dir / "x" / "a.txt", dir / "y" / "a.txt", dir / "D" / "A"}, storeOptions(), {});
    Reader reader(dir / "o.kiv", {});
    std::vector<std::string> names;
    for (const auto& e : reader.entries()) {
        names.push_back(e.name + (e.isDir ? "/" : ""));
    }
    // Makes sure that the indexes below and begin() + 3 are within the vector.
    ASSERT_GE(names.size(), 5u);
    EXPECT_EQ(names[0], "a.txt");
    EXPECT_EQ(names[1], "a.txt");
    EXPECT_EQ(names[2], "A/");
    // Compared as a set because the order within a folder comes from the directory enumeration,
    // which is not specified.
    const std::set<std::string> rest(names.begin() + 3, names.end());
    EXPECT_EQ(rest, (std::set<std::string>{"A/S/", "A/S/b.txt", "A/empty/"}));
    // A folder's own entry comes before its contents.
    const auto pos = [&](const std::string& n) {
        return std::find(names.begin(), names.end(), n) - names.begin();
    };
    EXPECT_LT(pos("A/S/"), pos("A/S/b.txt"));
}

// Without normalising, "../dir/" would have an empty last component and "." would be named ".",
// neither of which can serve as an entry name.
TEST(Writer, InputsAreNormalisedBeforeTheirNamesAreTaken) {
    test::TempDir dir;
    test::writeFile(dir / "dir" / "f.txt", std::string("x"));
    // The current folder belongs to the whole process, so it is restored at the end. That also
    // happens before the temporary folder is destroyed, while some systems refuse to remove a
    // folder that is in use.
    const fs::path previous = fs::current_path();
    fs::current_path(dir / "dir");
    struct Case {
        fs::path input;
        const char* firstName;
    };
    const Case cases[] = {{"../dir/", "dir"}, {".", "dir"}, {"./f.txt", "f.txt"}, {"../dir/../dir/.", "dir"}};
    for (const auto& c : cases) {
        create(dir / "o.kiv", {c.input}, storeOptions(), {});
        Reader reader(dir / "o.kiv", {});
        EXPECT_EQ(reader.entries()[0].name, c.firstName) << c.input;
        for (const auto& e : reader.entries()) {
            EXPECT_TRUE(isSafeRelativePath(pathFromUtf8(e.name))) << e.name;
        }
        reader.extractAll(dir / "out", {});
    }
    fs::current_path(dir / "dir" / "..");
    create(dir / "o.kiv", {"dir/.."}, storeOptions(), {});  // names the temporary folder itself
    // "dir/.." normalises to the current folder, so the name has to come from that folder's real
    // path and not from the text of the input.
    EXPECT_EQ(Reader(dir / "o.kiv", {}).entries()[0].name, dir.path().filename().string());
    fs::current_path(previous);
}

// The target lies inside the folder being archived. The file at the output path must be skipped,
// or the archive would take in an older version of itself.
TEST(Writer, TheArchiveBeingWrittenIsNeverItsOwnInput) {
    test::TempDir dir;
    test::writeFile(dir / "data" / "f.txt", test::textBytes(1000));
    test::writeFile(dir / "data" / "backup.kiv", std::string("an older archive"));
    test::writeFile(dir / "data" / "backup.kiv.001", std::string("an older volume"));
    test::writeFile(dir / "data" / "backup.kiv.txt", std::string("not a volume"));
    // A shared beginning and a numeric ending are not enough: the number must follow the archive's
    // name directly for a file to count as its volume.
    test::writeFile(dir / "data" / "backup.kiv.x.001", std::string("not a volume either"));
    struct Case {
        std::uint64_t volumeSize;
        std::set<std::string> names;
    };
    // Only a split write produces numbered volumes; otherwise they are files like any other.
    const Case cases[] = {
        {0, {"data", "data/f.txt", "data/backup.kiv.001", "data/backup.kiv.txt", "data/backup.kiv.x.001"}},
        {65536, {"data", "data/f.txt", "data/backup.kiv.txt", "data/backup.kiv.x.001"}},
    };
    for (const auto& c : cases) {
        WriteOptions options = storeOptions();
        options.volumeSize = c.volumeSize;
        create(dir / "data" / "backup.kiv", {dir / "data"}, options, {});
        Reader reader(dir / "data" / "backup.kiv", {});
        std::set<std::string> names;
        for (const auto& e : reader.entries()) {
            names.insert(e.name);
        }
        EXPECT_EQ(names, c.names) << c.volumeSize;
        // Puts the older volume back, since a split write replaces it with a real one.
        test::writeFile(dir / "data" / "backup.kiv.001", std::string("an older volume"));
    }
}

// An empty path counts as an input that does not exist, not as the current folder. The message
// then ends after the colon, because there is no name to show.
TEST(Writer, AnEmptyInputIsNotFound) {
    test::TempDir dir;
    try {
        create(dir / "a.kiv", {fs::path()}, storeOptions(), {});
        FAIL();
    } catch (const KivError& e) {
        EXPECT_STREQ(e.what(), "input not found: ");
    }
}

#ifndef _WIN32
// File names on these systems are plain bytes, so one can be invalid UTF-8. Converting it throws
// std::system_error, and that single name fails the whole call although ok.txt is fine.
TEST(Writer, ANameThatIsNoUtf8FailsBeforeAnythingIsWritten) {
    test::TempDir dir;
    test::writeFile(dir / "in" / "ok.txt", std::string("x"));
    // The byte 0xff does not occur in UTF-8. The escape ends at the dot, which is not a
    // hexadecimal digit.
    test::writeFile(dir / "in" / std::string("bad\xff.txt"), std::string("y"));
    EXPECT_THROW(create(dir / "a.kiv", {dir / "in"}, storeOptions(), {}), std::system_error);
    EXPECT_FALSE(fs::exists(dir / "a.kiv"));
}

// Names that extraction would refuse ("..\\x" becomes "../x") are refused before the archive is
// written, not stored into an archive that cannot be extracted again.
TEST(Writer, ANameThatExtractionWouldRefuseFailsBeforeAnythingIsWritten) {
    test::TempDir dir;
    test::writeFile(dir / "in" / "ok.txt", std::string("x"));
    // Outside Windows a backslash is an ordinary character, so this is one file inside in/, not a
    // path that leads out of it.
    test::writeFile(dir / "in" / "..\\x", std::string("y"));
    test::writeFile(dir / "c:x", std::string("z"));
    // One name is found while walking a folder, the other is the input itself, so both ways of
    // naming an entry are checked. The message shows the name after conversion, with the backslash
    // turned into a slash.
    for (const auto& [input, name] : {std::pair{dir / "in", "in/../x"}, std::pair{dir / "c:x", "c:x"}}) {
        SCOPED_TRACE(name);
        try {
            create(dir / "a.kiv", {input}, storeOptions(), {});
            ADD_FAILURE() << "accepted";
        } catch (const KivError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("bad entry path: ") + name);
        }
        EXPECT_FALSE(fs::exists(dir / "a.kiv"));
    }
}

// A link keeps its own name, not that of its target. A link to a file is stored with the target's
// content, a link to a folder becomes an empty folder entry, and a link to nothing is left out
// without an error.
TEST(Writer, LinksAreNamedLexicallyAndFolderLinksAreNotEntered) {
    test::TempDir dir;
    test::writeFile(dir / "other" / "x.txt", std::string("outside"));
    test::writeFile(dir / "in" / "real.txt", std::string("inside"));
    fs::create_directory_symlink(dir / "other", dir / "in" / "linkdir");
    fs::create_symlink(dir / "other" / "x.txt", dir / "in" / "linkfile.txt");
    fs::create_symlink(dir / "nowhere", dir / "in" / "dangling");
    create(dir / "o.kiv", {dir / "in"}, storeOptions(), {});
    Reader reader(dir / "o.kiv", {});
    std::set<std::string> names;
    for (const auto& e : reader.entries()) {
        names.insert(e.name + (e.isDir ? "/" : ""));
    }
    // There is no in/linkdir/x.txt, which shows that the linked folder was not entered, and no
    // in/dangling.
    EXPECT_EQ(names, (std::set<std::string>{"in/", "in/real.txt", "in/linkdir/", "in/linkfile.txt"}));
    reader.extractAll(dir / "out", {});
    EXPECT_EQ(test::readFile(dir / "out" / "in" / "linkfile.txt"),
              (Bytes{'o', 'u', 't', 's', 'i', 'd', 'e'}));
    // The content was read through the link, so extraction makes a regular file and needs no
    // target.
    EXPECT_FALSE(fs::is_symlink(dir / "out" / "in" / "linkfile.txt"));
}
#endif

}  // namespace
}  // namespace kiv
