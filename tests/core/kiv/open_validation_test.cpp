// Every check made when an archive is opened, in order, each triggered by a small crafted archive.
#include <gtest/gtest.h>

#include "common/errors.h"
#include "kiv/reader.h"
#include "kiv/writer.h"
#include "support/temp_dir.h"
#include "tests/core/kiv/archive_image.h"

namespace kiv {
namespace {

using test::ArchiveImage;
using test::Bytes;
using test::DirectoryBytes;

// Which exception type a row expects: Corrupted for damaged bytes, or a KivError that is not
// Corrupted, as for a format version the reader does not support.
enum class Kind { corrupted, plainError };

// One row of the table. The bytes come from a function, so an archive is built only when its own
// test runs, and the message is compared with the whole of what(), not a part of it.
struct ValidationCase {
    const char* name;
    std::function<Bytes()> make;
    Kind kind;
    const char* message;
};

// Keeps the header and the 5-byte block of the valid one-file image and replaces only the raw
// directory. A directory whose single block record has stored size 5 therefore still fits the
// block data, and the reader gets as far as the fault under test.
ArchiveImage withDirectory(Bytes raw) {
    ArchiveImage image = ArchiveImage::oneFile();
    image.rawDirectory = std::move(raw);
    return image;
}

// The checksum of the baseline's block content, for records that should be wrong only in the field
// their row is about.
std::uint64_t helloHash() {
    const Bytes hello{'h', 'e', 'l', 'l', 'o'};
    return xxh3(hello);
}

// Rows follow the order of the reader's checks, so each archive has to pass the checks before its
// own or an earlier message would appear. The first two rows sit on either side of the smallest
// size: a 40-byte header plus a 48-byte footer is 88, so 87 bytes are too few, while 88 zero bytes
// go on to the magic check.
const ValidationCase kCases[] = {
    {"87 bytes", [] { return Bytes(87, 0); }, Kind::corrupted, "corrupted archive: file too small"},
    {"88 zero bytes", [] { return Bytes(88, 0); }, Kind::corrupted,
     "corrupted archive: bad magic (not a .kiv archive)"},
    {"version 2",
     [] {
         auto image = ArchiveImage::oneFile();
         image.header.version = 2;
         return image.build();
     },
     Kind::plainError, "unsupported .kiv format version"},
    {"block size 65535",
     [] {
         // One below 65536; the next row takes the other end, one above 2^30.
         auto image = ArchiveImage::oneFile();
         image.header.blockSize = 65535;
         return image.build();
     },
     Kind::corrupted, "corrupted archive: bad block size"},
    {"block size 1 GiB + 1",
     [] {
         auto image = ArchiveImage::oneFile();
         image.header.blockSize = 1073741825;
         return image.build();
     },
     Kind::corrupted, "corrupted archive: bad block size"},
    {"footer magic",
     [] {
         auto bytes = ArchiveImage::oneFile().build();
         // The footer is the last 48 bytes, so this changes its fourth byte. It is done on the
         // built bytes, leaving the header's own magic intact.
         bytes[bytes.size() - 48 + 3] = 0xFF;
         return bytes;
     },
     Kind::corrupted, "corrupted archive: bad footer"},
    {"footer version",
     [] {
         auto image = ArchiveImage::oneFile();
         // Only the footer is patched, so the header passes its version check and the two then
         // disagree.
         image.patchFooter = [](format::Footer& f) { f.version = 2; };
         return image.build();
     },
     Kind::corrupted, "corrupted archive: header/footer version mismatch"},
    {"footer flags",
     [] {
         auto image = ArchiveImage::oneFile();
         image.patchFooter = [](format::Footer& f) { f.flags = 4; };
         return image.build();
     },
     Kind::corrupted, "corrupted archive: header/footer flags mismatch"},
    {"directory offset 39",
     [] {
         auto image = ArchiveImage::oneFile();
         // One byte before the end of the 40-byte header, where no directory can begin.
         image.patchFooter = [](format::Footer& f) { f.directoryOffset = 39; };
         return image.build();
     },
     Kind::corrupted, "corrupted archive: bad directory location"},
    {"stored length over 1 GiB",
     [] {
         auto image = ArchiveImage::oneFile();
         image.patchFooter = [](format::Footer& f) { f.directoryStoredLength = 1073741825; };
         return image.build();
     },
     Kind::corrupted, "corrupted archive: bad directory location"},
    {"raw length over 1 GiB",
     [] {
         auto image = ArchiveImage::oneFile();
         image.patchFooter = [](format::Footer& f) { f.directoryRawLength = 1073741825; };
         return image.build();
     },
     Kind::corrupted, "corrupted archive: bad directory location"},
    {"length does not add up",
     [] {
         auto image = ArchiveImage::oneFile();
         // The offset stays right, but offset, stored length and the 48 footer bytes now add up to
         // one more than the file has.
         image.patchFooter = [](format::Footer& f) { f.directoryStoredLength += 1; };
         return image.build();
     },
     Kind::corrupted, "corrupted archive: bad directory location"},
    {"offset near 2^64 wraps",
     [] {
         auto image = ArchiveImage::oneFile();
         // The sum wraps: 2^64 - 11 + 59 is 48 in 64 bits, a position inside this small file. A
         // check that merely adds the two and compares the result with the file size could be
         // misled, so the offset has to be bounded as well.
         image.patchFooter = [](format::Footer& f) {
             f.directoryOffset = UINT64_MAX - 10;
             f.directoryStoredLength = 59;
         };
         return image.build();
     },
     Kind::corrupted, "corrupted archive: bad directory location"},
    {"directory byte changed",
     [] {
         auto bytes = ArchiveImage::oneFile().build();
         // Changed after build(), so the footer still holds the checksum of the unchanged
         // directory.
         bytes[45] ^= 0x01;  // first byte of the stored directory after the 5-byte block
         return bytes;
     },
     Kind::corrupted, "corrupted archive: directory checksum mismatch"},
    {"raw length one short",
     [] {
         auto image = ArchiveImage::oneFile();
         // The raw length has to equal what the frame decodes to: one byte less fails here, and
         // one byte more fails in the next row with the same message.
         image.patchFooter = [](format::Footer& f) { f.directoryRawLength -= 1; };
         return image.build();
     },
     Kind::corrupted, "corrupted archive: zstd block decode failed"},
    {"raw length one long",
     [] {
         auto image = ArchiveImage::oneFile();
         image.patchFooter = [](format::Footer& f) { f.directoryRawLength += 1; };
         return image.build();
     },
     Kind::corrupted, "corrupted archive: zstd block decode failed"},
    // The directory is decoded while its records are read; a frame that does not decode still
    // fails as such before any fault of the records it holds.
    {"frame cut short behind a bad record",
     [] {
         DirectoryBytes directory;
         // Raw size 0 is a fault of its own, reported as a bad block raw size when the frame is
         // whole. Here the cut frame must win over it.
         directory.blockCount(1).block({0, 0, 5, helloHash()}).entryCount(0);
         directory.bytes.resize(600000);
         for (std::size_t i = 0; i < directory.bytes.size(); ++i) {
             // The first 41 bytes stay as they are, which keeps the bad record at the front. The
             // rest becomes noise that compresses poorly, so the stored frame stays long and the
             // cut at its end lies far behind that record.
             directory.bytes[i] ^= static_cast<std::uint8_t>(i > 40 ? i * 2654435761U >> 13 : 0);
         }
         auto image = withDirectory(directory.bytes);
         // The expected message comes after the checksum check, so the footer has to describe the
         // shortened bytes; otherwise a checksum mismatch would be reported first.
         image.patchStoredDirectory = [](Bytes& stored) { stored.resize(stored.size() - 1000); };
         return image.build();
     },
     Kind::corrupted, "corrupted archive: zstd block decode failed"},
    {"block count 2^60", [] { return withDirectory(DirectoryBytes().blockCount(1ULL << 60).bytes).build(); },
     Kind::corrupted, "corrupted archive: implausible block count"},
    {"block count promises more records",
     [] {
         // Three is a plausible count, so the reader starts on the records and runs out of bytes
         // after the first.
         return withDirectory(DirectoryBytes().blockCount(3).block({0, 5, 5, helloHash()}).bytes).build();
     },
     Kind::corrupted, "corrupted archive: truncated metadata"},
    {"block raw size 0",
     [] {
         return withDirectory(DirectoryBytes().blockCount(1).block({0, 0, 5, 0}).entryCount(0).bytes).build();
     },
     Kind::corrupted, "corrupted archive: bad block raw size"},
    {"block raw size above block size",
     [] {
         // The image's block size is 65536, so 65537 is the smallest raw size that is too large.
         return withDirectory(DirectoryBytes().blockCount(1).block({0, 65537, 5, 0}).entryCount(0).bytes)
             .build();
     },
     Kind::corrupted, "corrupted archive: bad block raw size"},
    {"block stored size 0",
     [] {
         return withDirectory(DirectoryBytes().blockCount(1).block({0, 5, 0, 0}).entryCount(0).bytes).build();
     },
     Kind::corrupted, "corrupted archive: bad block stored size"},
    {"stored sizes do not reach the directory",
     [] {
         // Block data starts at 40, so a stored size of 4 ends at 44, while the directory begins
         // at 45. The gap of one byte is the fault.
         return withDirectory(DirectoryBytes().blockCount(1).block({0, 5, 4, 0}).entryCount(0).bytes).build();
     },
     Kind::corrupted, "corrupted archive: block data does not match directory"},
    {"entry count above 2^32",
     [] {
         // 2^32 + 1. The next row stays far below this limit but claims 1000 entries in a
         // directory of far fewer than 1000 bytes, which is refused before any entry is read.
         return withDirectory(
                    DirectoryBytes().blockCount(1).block({0, 5, 5, 0}).entryCount(4294967297ULL).bytes)
             .build();
     },
     Kind::corrupted, "corrupted archive: implausible entry count"},
    {"entry count above the raw length",
     [] {
         return withDirectory(DirectoryBytes().blockCount(1).block({0, 5, 5, 0}).entryCount(1000).bytes)
             .build();
     },
     Kind::corrupted, "corrupted archive: implausible entry count"},
    {"entry count 5 with 4 records",
     [] {
         DirectoryBytes d;
         d.blockCount(1).block({0, 5, 5, 0}).entryCount(5);
         // Four complete records make the directory long enough for a count of 5 to look
         // plausible, so the failure comes from reading the missing fifth.
         for (int i = 0; i < 4; ++i) {
             d.entry("d" + std::to_string(i), true, 0, 0, 0, 0);
         }
         return withDirectory(d.bytes).build();
     },
     Kind::corrupted, "corrupted archive: truncated metadata"},
    {"name longer than the rest",
     [] {
         DirectoryBytes d;
         d.blockCount(1).block({0, 5, 5, 0}).entryCount(1);
         // The length field promises a name of 200 bytes, but a single byte follows.
         appendU16LE(d.bytes, 200);
         d.bytes.push_back('x');
         return withDirectory(d.bytes).build();
     },
     Kind::corrupted, "corrupted archive: truncated metadata"},
    {"empty name",
     [] {
         return withDirectory(DirectoryBytes()
                                  .blockCount(1)
                                  .block({0, 5, 5, 0})
                                  .entryCount(1)
                                  .entry("", false, 5, 0, 0, 0)
                                  .bytes)
             .build();
     },
     Kind::corrupted, "corrupted archive: empty entry path"},
    {"first block not below block count",
     [] {
         // With one block the only valid index is 0, so a first block of 1 is just out of range.
         // The next row does the same for the offset within a block: 65536 is one past the last
         // valid offset, 65535.
         return withDirectory(DirectoryBytes()
                                  .blockCount(1)
                                  .block({0, 5, 5, 0})
                                  .entryCount(1)
                                  .entry("a", false, 5, 1, 0, 0)
                                  .bytes)
             .build();
     },
     Kind::corrupted, "corrupted archive: entry location out of range"},
    {"offset not below block size",
     [] {
         return withDirectory(DirectoryBytes()
                                  .blockCount(1)
                                  .block({0, 5, 5, 0})
                                  .entryCount(1)
                                  .entry("a", false, 5, 0, 65536, 0)
                                  .bytes)
             .build();
     },
     Kind::corrupted, "corrupted archive: entry location out of range"},
    {"trailing directory data",
     [] {
         auto d = DirectoryBytes().blockCount(1).block({0, 5, 5, 0}).entryCount(0);
         // Zero entries are allowed, so the records themselves are fine and the one extra byte is
         // what gets refused.
         d.bytes.push_back(0);
         return withDirectory(d.bytes).build();
     },
     Kind::corrupted, "corrupted archive: trailing directory data"},
};

// Carries the table row and nothing else. The plain TESTs below share the name without using this
// class; the table's tests are registered under the Table/ prefix, so the two kinds do not mix in
// one suite.
class OpenValidation : public testing::TestWithParam<ValidationCase> {};

TEST_P(OpenValidation, FailsWithItsMessage) {
    test::TempDir dir;
    const auto path = dir / "a.kiv";
    test::writeFile(path, GetParam().make());
    try {
        Reader reader(path, {});
        FAIL() << "opened";
    } catch (const Corrupted& e) {
        EXPECT_EQ(GetParam().kind, Kind::corrupted);
        EXPECT_STREQ(e.what(), GetParam().message);
    } catch (const KivError& e) {
        EXPECT_EQ(GetParam().kind, Kind::plainError);
        EXPECT_STREQ(e.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, OpenValidation, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ValidationCase>& param) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // names must be unique: "block size 1 GiB + 1" becomes
                             // block_size_1_GiB___1. Two rows that differ only in punctuation
                             // would collide. The cast is needed because isalnum is undefined for
                             // negative char values.
                             std::string name;
                             for (const char c : std::string(param.param.name)) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

// Shows that the unpatched image is valid, so a failing row above fails because of its own change.
// Extracting also proves the block's checksum right, which opening alone does not.
TEST(OpenValidation, TheCraftedBaselineOpens) {
    test::TempDir dir;
    test::writeFile(dir / "a.kiv", ArchiveImage::oneFile().build());
    Reader reader(dir / "a.kiv", {});
    ASSERT_EQ(reader.entries().size(), 1u);
    EXPECT_EQ(reader.entries()[0].name, "a.txt");
    reader.extractAll(dir / "out", {});
    EXPECT_EQ(test::readFile(dir / "out" / "a.txt"), (Bytes{'h', 'e', 'l', 'l', 'o'}));
}

TEST(OpenValidation, NotExaminedAtOpening) {
    // Codec byte, reserved field, unknown flag bits, entry flags and KDF fields of an unencrypted
    // archive are left alone when the archive is opened.
    auto image = ArchiveImage::oneFile();
    image.header.codec = 77;
    // Opening compares the header's flags with the footer's, so this passes only because build()
    // gives both the same value.
    image.header.flags = 0x80;
    image.header.kdfOps = 999;
    // The block record has 9 in its first field and a checksum of 0, yet the archive opens, since
    // block contents are not read at this point. The name "../x" is merely listed; nothing is
    // extracted here.
    image.rawDirectory = DirectoryBytes()
                             .blockCount(1)
                             .block({9, 5, 5, 0})
                             .entryCount(1)
                             .entry("../x", false, 5, 0, 0, 0)
                             .bytes;
    test::TempDir dir;
    test::writeFile(dir / "a.kiv", image.build());
    Reader reader(dir / "a.kiv", {});
    EXPECT_EQ(reader.info().codec, 77);
    EXPECT_EQ(reader.entries()[0].name, "../x");
}

struct PasswordCase {
    const char* password;
    const char* message;
};

// With encryptIndex set, even listing the entries needs the key, so a missing or wrong password
// already fails in the constructor.
TEST(OpenValidation, EncryptedDirectoryNeedsTheRightPasswordToOpen) {
    test::TempDir dir;
    test::writeFile(dir / "in" / "secret.txt", std::string("content"));
    WriteOptions options;
    options.password = "pw";
    options.encryptIndex = true;
    create(dir / "e.kiv", {dir / "in"}, options, {});

    const PasswordCase cases[] = {{"", "password required for encrypted archive"},
                                  {"wrong", "wrong password or corrupted data"}};
    for (const auto& c : cases) {
        ReadOptions read;
        read.password = c.password;
        try {
            Reader reader(dir / "e.kiv", read);
            // Records the failure and goes on to the next password, where FAIL() would leave the
            // test.
            ADD_FAILURE() << "opened with '" << c.password << "'";
        } catch (const KivError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // The loop above accepts any KivError with the right text; this pins down the type that
    // callers can catch for a wrong password.
    EXPECT_THROW(Reader(dir / "e.kiv", {"wrong"}), BadPassword);
    ReadOptions right;
    right.password = "pw";
    // Two entries: the folder "in" and the file inside it.
    EXPECT_EQ(Reader(dir / "e.kiv", right).entries().size(), 2u);
}

}  // namespace
}  // namespace kiv
