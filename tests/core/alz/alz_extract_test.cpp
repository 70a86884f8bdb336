// Extraction: every method with and without the cipher, volumes, selection, progress, the safe-path
// gate, and every failure found while extracting.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "alz_fixture.h"
#include "common/errors.h"

#ifndef _WIN32
#include "support/resource_limit.h"
#endif

namespace kiv {
namespace {

namespace fs = std::filesystem;
using namespace test::alz;
using test::Bytes;
using test::TempDir;

// The message of the kiv::KivError that extracting everything throws, "" if none.
std::string extractError(const AlzImage& image, const fs::path& dest, const std::string& password = "") {
    // The archive gets a temporary directory of its own, apart from dest, so the caller can still
    // look at what was left in dest after this returns.
    TempDir dir;
    try {
        // Opening and extracting share the try, so an error from either becomes the result. A
        // std::filesystem_error is no KivError and passes through to the test.
        openImage(dir, image, {}, password)->extractAll(dest, {});
    } catch (const KivError& e) {
        return e.what();
    }
    return "";
}

std::vector<fs::path> filesBelow(const fs::path& root) {
    std::vector<fs::path> out;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
        out.push_back(fs::relative(item.path(), root));
    }
    // Directory iteration has no defined order, so the tables compared with this list have to be
    // written in sorted order.
    std::sort(out.begin(), out.end());
    return out;
}

// Only labels failure messages. Whatever is neither stored nor bzip2 comes out as "deflate", so
// the method 7 entry of damagedEntries is told apart by its what text.
const char* methodName(std::uint8_t method) {
    return method == kStored ? "stored" : method == kBzip2 ? "bzip2" : "deflate";
}

// Runs 3 methods by 6 contents by 3 cipher settings, 54 archives in all. The sizes matter: 700000
// random bytes hardly compress and need three chunks of 262144, 3 MiB of zeros is exactly twelve
// output buffers, and the last content, 786532 bytes, leaves 100 for a fourth buffer.
TEST(AlzExtract, EveryMethodWithAndWithoutTheCipher) {
    struct Content {
        const char* what;
        Bytes bytes;
    };
    // Several input chunks of 256 KiB; and far more output than one output buffer from little input.
    const Content contents[] = {
        {"empty", {}},
        {"small text", test::textBytes(1000)},
        {"random, several chunks", test::randomBytes(700000)},
        {"text, expands greatly", test::textBytes(1500000)},
        {"zeros, expand enormously", Bytes(3 * 1024 * 1024, 0)},
        // The last input byte decodes to more than the room left in the output buffer: zlib still
        // holds output when it has taken all input.
        {"zeros, 100 bytes past three output buffers", Bytes(3 * 262144 + 100, 0)},
    };
    // Both encrypted settings use the same password and differ in where the check byte comes from:
    // the top byte of the CRC, or the time when the record has a data descriptor.
    enum Cipher { kNone, kCrcCheck, kTimeCheck };
    for (const std::uint8_t method : {kStored, kBzip2, kDeflate}) {
        for (const Content& content : contents) {
            const Bytes payload = method == kBzip2     ? bzip2(content.bytes)
                                  : method == kDeflate ? deflateRaw(content.bytes)
                                                       : content.bytes;
            for (const Cipher cipher : {kNone, kCrcCheck, kTimeCheck}) {
                FileRecord r = fileRecord("f.bin", content.bytes, method, cipher == kNone ? "" : "s3cret");
                r.payload = payload;
                r.dataDescriptor = cipher == kTimeCheck;
                AlzImage image;
                image.header().file(r).finish();
                TempDir dir;
                // The password is passed for the plain archives too. It must do no harm there, and
                // encrypted() must answer from the archive, not from the password.
                const auto reader = openImage(dir, image, {}, "s3cret");
                EXPECT_EQ(reader->encrypted(), cipher != kNone);
                reader->extractAll(dir / "out", {});
                EXPECT_EQ(fileBytes(dir / "out" / "f.bin"), content.bytes)
                    << methodName(method) << " cipher " << cipher << " " << content.what;
            }
        }
    }
}

TEST(AlzExtract, KoreanNamesSingleAndSplit) {
    const Bytes text = test::textBytes(300000);
    const Bytes random = test::randomBytes(280000);
    // The archive is encrypted with the code page 949 bytes of the word, while the reader below is
    // given the same word in UTF-8. Extraction can succeed only if the reader converts the
    // password.
    const std::string password = "\xBA\xF1\xB9\xD0";  // 비밀
    AlzImage image;
    image.header()
        .file(directoryRecord(kHangulCp949))
        .file(fileRecord(kHangulCp949 + "\\" + kFileTxtCp949, text, kDeflate, password))
        .file(fileRecord(kDdomCp949, random, kBzip2));
    // Offset at which the record of plain.bin begins, taken before that record is appended; the
    // fourth split below is placed relative to it.
    const std::size_t last = image.size();
    image.file(fileRecord("plain.bin", random, kStored, password)).finish();
    const std::vector<std::vector<std::size_t>> splits = {
        {},
        {30, 31},                          // inside the first local header
        {100000, 100001, 350000, 500000},  // inside data, across chunk boundaries
        {last + 2, last + 29, last + 40},  // inside a signature, a name and an encryption header
        {image.size() - 3},                // inside the end of archive
    };
    for (const auto& cuts : splits) {
        // Each split needs a new directory: the reader follows archive.a00, archive.a01 and so on
        // as long as they exist, so volumes left over from a split with more cuts would be read as
        // part of this archive.
        TempDir dir;
        const auto reader = openImage(dir, image, cuts, "비밀");
        reader->extractAll(dir / "out", {});
        EXPECT_TRUE(fs::is_directory(dir / "out" / fs::path(u8"한글")));
        EXPECT_EQ(fileBytes(dir / "out" / fs::path(u8"한글/파일.txt")), text);
        EXPECT_EQ(fileBytes(dir / "out" / fs::path(u8"똠방각하.bin")), random);
        EXPECT_EQ(fileBytes(dir / "out" / "plain.bin"), random);
    }
}

TEST(AlzExtract, WrongPasswordFailsAtTheCheckByte) {
    for (const bool timeCheck : {false, true}) {
        FileRecord r = fileRecord("secret.txt", test::textBytes(10000), kDeflate, "right");
        r.dataDescriptor = timeCheck;
        AlzImage image;
        image.header().file(r).finish();
        TempDir dir;
        const auto reader = openImage(dir, image, {}, "wrong");
        EXPECT_THROW(reader->extractAll(dir / "out", {}), BadPassword);
        // Failing at the check byte means the file was never created.
        EXPECT_FALSE(fs::exists(dir / "out" / "secret.txt"));
    }
}

TEST(AlzExtract, MatchingCheckByteButWrongCrcIsAPasswordFailure) {
    // Stands for a wrong password that happens to pass the check byte: the key is right and the
    // recorded CRC is not. With stored data no decompressor can fail first, so the CRC comparison
    // has to notice.
    FileRecord r = fileRecord("secret.txt", test::textBytes(10000), kStored, "right");
    // For example, 0x12345678 becomes 0x12CB5687, with 0x12 still on top.
    r.crc = crc32Of(r.content) ^ 0x00FF00FFu;  // same top byte, so the check byte passes
    AlzImage image;
    image.header().file(r).finish();
    TempDir dir;
    // An encrypted entry reports BadPassword where a plain one reports a CRC mismatch, and its
    // output is deleted, while a plain file with a bad CRC stays (see damagedEntries).
    EXPECT_THROW(openImage(dir, image, {}, "right")->extractAll(dir / "out", {}), BadPassword);
    EXPECT_FALSE(fs::exists(dir / "out" / "secret.txt")) << "what a wrong key decrypted must not stay";
}

TEST(AlzExtract, MissingPassword) {
    AlzImage image;
    image.header().file(fileRecord("secret.txt", test::textBytes(100), kDeflate, "pw")).finish();
    TempDir dir;
    EXPECT_EQ(extractError(image, dir / "out"), "password required for encrypted archive");
    EXPECT_THROW(openImage(dir, image, {}, "")->extractAll(dir / "out2", {}), MissingPassword);
}

TEST(AlzExtract, UnsafeNamesStopBeforeAnythingIsWritten) {
    const std::string names[] = {"..\\evil.txt",
                                 "a/../../evil.txt",
                                 "/evil.txt",
                                 "C:\\evil.txt",
                                 "c:evil.txt",
                                 "./evil.txt",
                                 kHangulCp949 + "\\..\\..\\evil.txt"};
    for (const std::string& name : names) {
        AlzImage image;
        // The harmless ok.txt follows the unsafe entry: a bad name has to end the whole
        // extraction, not just be skipped.
        image.header()
            .file(fileRecord(name, test::textBytes(10)))
            .file(fileRecord("ok.txt", test::textBytes(10)))
            .finish();
        TempDir dir;
        const auto reader = openImage(dir, image);
        const std::string listed = reader->rows().front().name;
        try {
            // Two levels below the temporary directory, so that one step up lands in dir/a and two
            // steps up in dir, where the checks below look.
            reader->extractAll(dir / "a" / "out", {});
            FAIL() << name;
        } catch (const Corrupted& e) {
            EXPECT_EQ(std::string(e.what()), "corrupted archive: unsafe entry path: " + listed);
        }
        EXPECT_TRUE(filesBelow(dir / "a").size() == 1) << listed;  // only the empty destination
        EXPECT_FALSE(fs::exists(dir / "evil.txt"));
        EXPECT_FALSE(fs::exists(dir / "a" / "evil.txt"));
    }
}

TEST(AlzExtract, SelectsNamesAndWholeDirectories) {
    AlzImage image;
    image.header()
        .file(directoryRecord("docs"))
        .file(fileRecord("docs\\a.txt", {1}))
        .file(fileRecord("docs\\b\\c.txt", {2}))
        .file(fileRecord("docsX\\d.txt", {3}))
        .file(fileRecord("loose\\e.txt", {4}))
        .file(fileRecord("top.txt", {5}))
        .finish();
    struct Case {
        std::vector<std::string> names;
        std::vector<fs::path> files;
    };
    // A folder name selects by whole path parts, so docs leaves out docsX, and doc matches
    // nothing. Parents appear on disk when a file needs them, which is why docs/a.txt alone also
    // gives docs. Names that match nothing raise no error.
    const Case cases[] = {
        {{"docs"}, {"docs", "docs/a.txt", "docs/b", "docs/b/c.txt"}},
        {{"top.txt", "docs/a.txt"}, {"docs", "docs/a.txt", "top.txt"}},
        {{"loose"}, {}},  // a folder without a directory entry of its own selects nothing
        {{"doc", "nothing"}, {}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        openImage(dir, image)->extractEntries(c.names, dir / "out", {});
        ASSERT_TRUE(fs::is_directory(dir / "out"));  // created even when nothing is selected
        std::vector<fs::path> expected;
        for (const fs::path& p : c.files) {
            expected.push_back(p.lexically_normal().make_preferred());
        }
        EXPECT_EQ(filesBelow(dir / "out"), expected) << c.names.front();
    }
}

TEST(AlzExtract, ProgressCountsTheSelectedFilesOnTheCallingThread) {
    AlzImage image;
    // Selecting d takes 600000 + 1000 = 601000 bytes. The directory counts nothing, and the 5000
    // bytes of other.bin must not show up in the total.
    image.header()
        .file(directoryRecord("d"))
        .file(fileRecord("d\\big.bin", test::randomBytes(600000), kStored))
        .file(fileRecord("d\\small.txt", test::textBytes(1000)))
        .file(fileRecord("other.bin", test::randomBytes(5000)))
        .finish();
    TempDir dir;
    const auto reader = openImage(dir, image);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> calls;
    const std::thread::id caller = std::this_thread::get_id();
    // calls is filled without a lock, which works only because the callback runs on the thread
    // that called extractEntries; the first check holds the reader to that.
    reader->extractEntries({"d"}, dir / "out", [&](std::uint64_t done, std::uint64_t total) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        calls.emplace_back(done, total);
    });
    // 600000 bytes in chunks of 262144 make three calls. The bound is a minimum, and equal values
    // in a row are accepted below, so a reader that reports more often still passes.
    ASSERT_GE(calls.size(), 4u);  // three chunks of the big file, one of the small one
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].second, 601000u);
        if (i > 0) {
            EXPECT_GE(calls[i].first, calls[i - 1].first);
        }
    }
    EXPECT_EQ(calls.back().first, 601000u);
}

TEST(AlzExtract, ACallbackThatThrowsStopsExtraction) {
    AlzImage image;
    image.header()
        .file(fileRecord("a.bin", test::randomBytes(600000), kStored))
        .file(fileRecord("b.bin", {1}))
        .finish();
    TempDir dir;
    const auto reader = openImage(dir, image);
    int calls = 0;
    EXPECT_THROW(reader->extractAll(dir / "out",
                                    [&](std::uint64_t, std::uint64_t) {
                                        // Counted before the throw, so a final count of one proves
                                        // that the callback is not called again, neither for the
                                        // rest of a.bin nor for b.bin.
                                        ++calls;
                                        throw Canceled();
                                    }),
                 Canceled);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(fs::exists(dir / "out" / "a.bin")) << "the canceled file is removed";
    EXPECT_FALSE(fs::exists(dir / "out" / "b.bin"));
}

TEST(AlzExtract, OverwritesAndExtractsTwice) {
    AlzImage image;
    image.header().file(fileRecord("a.txt", test::textBytes(10))).finish();
    TempDir dir;
    // The old file is longer than the new content. If it were not emptied first, 4990 of its bytes
    // would remain behind the 10 new ones.
    test::writeFile(dir / "out" / "a.txt", test::randomBytes(5000));
    const auto reader = openImage(dir, image);
    reader->extractAll(dir / "out", {});
    // The same reader runs a second time, so extraction must not depend on where the first run
    // stopped reading.
    reader->extractAll(dir / "again", {});
    EXPECT_EQ(fileBytes(dir / "out" / "a.txt"), test::textBytes(10));
    EXPECT_EQ(fileBytes(dir / "again" / "a.txt"), test::textBytes(10));
}

TEST(AlzExtract, DeflateStreamMayEndBeforeItsCompressedSize) {
    FileRecord r = fileRecord("a.txt", test::textBytes(5000));
    Bytes payload = deflateRaw(r.content);
    // These four bytes count towards the entry's compressed size but lie behind the final deflate
    // block. The decoder stops at the end of its stream, and as size and CRC match the content,
    // the rest is ignored.
    payload.insert(payload.end(), {0xDE, 0xAD, 0xBE, 0xEF});
    r.payload = payload;
    AlzImage image;
    image.header().file(r).finish();
    TempDir dir;
    EXPECT_EQ(extractError(image, dir / "out"), "");
    EXPECT_EQ(fileBytes(dir / "out" / "a.txt"), r.content);
}

// One damaged record with the full text of the error it must cause. The what field is more than a
// label: the test compares it with "bad CRC" to decide whether the output file may remain.
struct DamagedEntry {
    const char* what;
    FileRecord record;
    const char* message;
};

std::vector<DamagedEntry> damagedEntries() {
    const Bytes content = test::textBytes(300000);
    std::vector<DamagedEntry> cases;
    for (const std::uint8_t method : {kStored, kBzip2, kDeflate}) {
        FileRecord badCrc = fileRecord("f", content, method);
        badCrc.crc = crc32Of(content) ^ 1;
        cases.push_back({"bad CRC", badCrc, "corrupted archive: CRC mismatch: f"});
        FileRecord larger = fileRecord("f", content, method);
        // Declares 300001 bytes while the data yields 300000; the next case declares 299999. Both
        // directions have to be caught, for stored data too.
        larger.size = content.size() + 1;
        cases.push_back({"size too large", larger, "corrupted archive: size mismatch: f"});
        FileRecord smaller = fileRecord("f", content, method);
        smaller.size = content.size() - 1;
        cases.push_back({"size too small", smaller, "corrupted archive: size mismatch: f"});
    }
    FileRecord deflateGarbage = fileRecord("f", content, kDeflate);
    // The low three bits of 0xFF announce a final block of type 3, which deflate reserves, so
    // decoding fails on the first byte.
    deflateGarbage.payload = Bytes(100, 0xFF);
    cases.push_back({"deflate garbage", deflateGarbage, "corrupted archive: deflate stream error: f"});
    FileRecord bzip2Garbage = fileRecord("f", content, kBzip2);
    bzip2Garbage.payload = Bytes(100, 0xFF);
    cases.push_back({"bzip2 garbage", bzip2Garbage, "corrupted archive: bzip2 stream error: f"});
    FileRecord bzip2Broken = fileRecord("f", content, kBzip2);
    Bytes flipped = bzip2(content);
    // XOR with a nonzero value is sure to change the byte. bzip2 keeps a CRC for each block, so
    // the decoder can report the damage itself, before the archive's CRC is compared.
    flipped[flipped.size() / 2] ^= 0x55;
    bzip2Broken.payload = flipped;
    cases.push_back({"bzip2 damaged inside", bzip2Broken, "corrupted archive: bzip2 stream error: f"});
    FileRecord method7 = fileRecord("f", content, kStored);
    method7.method = 7;
    cases.push_back({"method 7", method7, "unsupported ALZ compression method 7"});
    FileRecord beyondEnd = fileRecord("f", {1, 2, 3}, kStored);
    // Declares 30 bytes where 3 follow. Being smaller than the whole archive, the value gets past
    // the check that answers "implausible entry size" for 2^40 in the listing tests.
    beyondEnd.compressedSize = 30;  // less than the archive, more than is left of it
    cases.push_back({"data beyond the end", beyondEnd, "corrupted archive: unexpected end of archive"});
    return cases;
}

TEST(AlzExtract, EveryDamageFoundWhileExtracting) {
    for (const DamagedEntry& damaged : damagedEntries()) {
        AlzImage image;
        image.header().file(damaged.record);
        // Only the entry that runs beyond the end sets compressedSize. It gets no end records, so
        // its three bytes are the last of the archive.
        if (!damaged.record.compressedSize) {
            image.finish();
        }
        TempDir dir;
        EXPECT_EQ(extractError(image, dir / "out"), damaged.message)
            << damaged.what << " " << methodName(damaged.record.method);
        // Only a file that was written whole stays (its CRC is checked after it is complete).
        EXPECT_EQ(fs::exists(dir / "out" / "f"), std::string(damaged.what) == "bad CRC")
            << damaged.what << " " << methodName(damaged.record.method);
    }
}

TEST(AlzExtract, VolumeThatShrankAfterOpening) {
    AlzImage image;
    image.header().file(fileRecord("a.bin", test::randomBytes(600000), kStored)).finish();
    TempDir dir;
    // The 600000 bytes of data span both volumes. The reader was opened while the first one was
    // whole, so during extraction it has to notice that a read returned less than it asked for.
    const auto reader = openImage(dir, image, {500000});
    fs::resize_file(dir / "archive.alz", 300000);
    try {
        reader->extractAll(dir / "out", {});
        FAIL();
    } catch (const Corrupted& e) {
        EXPECT_STREQ(e.what(), "corrupted archive: short read");
    }
}

TEST(AlzExtract, OutputThatCannotBeCreated) {
    AlzImage image;
    image.header().file(fileRecord("a.txt", {1})).finish();
    TempDir dir;
    fs::create_directories(dir / "out" / "a.txt");
    EXPECT_EQ(extractError(image, dir / "out"), "cannot create: a.txt");
}

TEST(AlzExtract, FolderThatCannotBeCreated) {
    AlzImage image;
    image.header().file(fileRecord("a", {1})).file(fileRecord("a\\b.txt", {2})).finish();
    TempDir dir;
    try {
        openImage(dir, image)->extractAll(dir / "out", {});
        FAIL();
    } catch (const fs::filesystem_error& e) {
        // The error comes straight from the standard library, so extractError, which catches
        // KivError, cannot be used here. The full text differs between libraries; only the name of
        // the failed call is looked for.
        EXPECT_NE(std::string(e.what()).find("create_directories"), std::string::npos);
    }
}

TEST(AlzExtract, FullDisk) {
#ifdef _WIN32
    GTEST_SKIP() << "provoked through the POSIX file size limit";
#else
    AlzImage image;
    image.header().file(fileRecord("a.bin", test::randomBytes(2000000), kStored)).finish();
    TempDir dir;
    const auto reader = openImage(dir, image);
    std::string error;
    {
        // Set after the archive has been written, since the limit holds for the whole process and
        // the archive alone is larger than 1000000 bytes.
        const test::ResourceLimit limit(RLIMIT_FSIZE, 1000000);
        try {
            reader->extractAll(dir / "out", {});
        } catch (const KivError& e) {
            error = e.what();
        }
    }
    EXPECT_EQ(error, "write failed (disk full?)");
#endif
}

}  // namespace
}  // namespace kiv
