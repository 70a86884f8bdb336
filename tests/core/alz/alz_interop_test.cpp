// A second opinion from Debian's tools: Info-ZIP's cipher and deflate moved into ALZ records, and
// unalz's and unar's reading of the archives that our test writer makes.
#include <gtest/gtest.h>

#include <algorithm>

#include "alz_fixture.h"
#include "common/errors.h"
#include "common/little_endian.h"
#include "external_tool.h"
#include "support/tree.h"

namespace kiv {
namespace {

namespace fs = std::filesystem;
using namespace test::alz;
using test::Bytes;
using test::TempDir;

// A macro and not a function, because GTEST_SKIP returns from the function it is expanded in: it
// has to stand directly in the test body to end the test.
#define REQUIRE_TOOL(name)                                                     \
    if (!test::toolAvailable(name)) {                                          \
        GTEST_SKIP() << name << " is not installed (and never is under Wine)"; \
    }

// One file of a zip as its central directory describes it, with the data fetched through its local
// header. recordFrom turns it into an ALZ record.
struct ZipMember {
    std::string name;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint32_t dosTime = 0;
    std::uint32_t crc = 0;
    std::uint32_t uncompressedSize = 0;
    Bytes data;  // as stored: with the 12-byte encryption header when encrypted
};

// The members of a small zip file, found through its central directory.
std::vector<ZipMember> readZip(const Bytes& zip) {
    // The end record takes at least 22 bytes, so its signature can start no later than here; a
    // trailing zip comment moves it forward, hence the search backwards. The input must be a zip
    // that has this record.
    std::size_t end = zip.size() - 22;
    while (loadLE<std::uint32_t>(&zip[end]) != 0x06054B50) {
        --end;
    }
    const std::uint16_t count = loadLE<std::uint16_t>(&zip[end + 10]);
    std::size_t at = loadLE<std::uint32_t>(&zip[end + 16]);
    std::vector<ZipMember> members;
    for (std::uint16_t i = 0; i < count; ++i) {
        ZipMember m;
        m.flags = loadLE<std::uint16_t>(&zip[at + 8]);
        m.method = loadLE<std::uint16_t>(&zip[at + 10]);
        m.dosTime = loadLE<std::uint32_t>(&zip[at + 12]);  // time in the low half, date in the high
        m.crc = loadLE<std::uint32_t>(&zip[at + 16]);
        const std::uint32_t compressedSize = loadLE<std::uint32_t>(&zip[at + 20]);
        m.uncompressedSize = loadLE<std::uint32_t>(&zip[at + 24]);
        const std::uint16_t nameLength = loadLE<std::uint16_t>(&zip[at + 28]);
        const std::uint16_t extraLength = loadLE<std::uint16_t>(&zip[at + 30]);
        const std::uint16_t commentLength = loadLE<std::uint16_t>(&zip[at + 32]);
        // Sizes and CRC are taken from the central directory, since a local header may leave them
        // zero when a data descriptor follows the data.
        const std::uint32_t local = loadLE<std::uint32_t>(&zip[at + 42]);
        m.name.assign(reinterpret_cast<const char*>(&zip[at + 46]), nameLength);
        // The name and extra lengths are read again from the local header, whose extra field may
        // differ in length from the central one. 30 is the fixed part of that header.
        const std::size_t data =
            local + 30 + loadLE<std::uint16_t>(&zip[local + 26]) + loadLE<std::uint16_t>(&zip[local + 28]);
        m.data.assign(zip.begin() + static_cast<std::ptrdiff_t>(data),
                      zip.begin() + static_cast<std::ptrdiff_t>(data + compressedSize));
        members.push_back(std::move(m));
        // The next central entry begins after the 46 fixed bytes and the three variable fields, so
        // a wrong length here would misplace every later member.
        at += 46 + nameLength + extraLength + commentLength;
    }
    return members;
}

// Carries the compressed or encrypted bytes over untouched. The record's content stays empty, so
// CRC and size must be set here or the writer would derive both from nothing.
FileRecord recordFrom(const ZipMember& m) {
    FileRecord r;
    r.name = m.name;
    // Method 8 is deflate. Everything else is taken as stored, which fits what zip writes with the
    // options used here.
    r.method = m.method == 8 ? kDeflate : kStored;
    r.dosTime = m.dosTime;
    r.crc = m.crc;
    r.size = m.uncompressedSize;
    // Bit 0 marks encryption. Such data already begins with its 12-byte header and goes in as
    // sealed, so that the writer does not encrypt it again.
    if ((m.flags & 1) != 0) {
        r.sealed = m.data;
        // With bit 3 set, Info-ZIP checks the password against the file time and not the CRC. The
        // reader must learn which one applies, so the bit moves along.
        r.dataDescriptor = (m.flags & 8) != 0;
    } else {
        r.payload = m.data;
    }
    return r;
}

TEST(AlzInterop, InfoZipCipherAndDeflateReadBack) {
    REQUIRE_TOOL("zip");
    TempDir dir;
    const Bytes text = test::textBytes(400000);
    const Bytes random = test::randomBytes(300000);
    test::writeFile(dir / "src" / "text.txt", text);
    test::writeFile(dir / "src" / "random.bin", random);
    // Level 0 stores and level 6 deflates, so with and without a password the loops cover four
    // kinds of archive.
    for (const char* level : {"-0", "-6"}) {
        for (const bool encrypt : {false, true}) {
            const fs::path zip = dir / (std::string("x") + level + (encrypt ? "e" : "") + ".zip");
            std::vector<std::string> args = {"-q", "-j", level};
            if (encrypt) {
                args.insert(args.end(), {"-P", "zip pass"});
            }
            args.insert(args.end(), {zip.string(), (dir / "src" / "text.txt").string(),
                                     (dir / "src" / "random.bin").string()});
            ASSERT_EQ(test::runTool("zip", args).status, 0);

            const std::vector<ZipMember> members = readZip(fileBytes(zip));
            ASSERT_EQ(members.size(), 2u);
            AlzImage image;
            image.header();
            for (const ZipMember& m : members) {
                // Makes sure that zip did what was asked; otherwise the encrypted runs could pass
                // without testing the cipher.
                EXPECT_EQ((m.flags & 1) != 0, encrypt);
                image.file(recordFrom(m));
            }
            image.finish();

            TempDir work;
            const auto reader = openImage(work, image, {}, "zip pass");
            EXPECT_EQ(reader->encrypted(), encrypt);
            reader->extractAll(work / "out", {});
            EXPECT_EQ(fileBytes(work / "out" / "text.txt"), text) << level << encrypt;
            EXPECT_EQ(fileBytes(work / "out" / "random.bin"), random) << level << encrypt;
            if (encrypt) {
                // Opening with the wrong password must succeed, because this line stands outside
                // the EXPECT_THROW: only extraction may report it.
                const auto wrong = openImage(work, image, {}, "zip pas");
                EXPECT_THROW(wrong->extractAll(work / "wrong", {}), BadPassword);
            }
        }
    }
}

// Random bytes do not compress, so kRandom keeps its 200000 bytes in either method. Stored twice
// in unalzFixture, it makes that image longer than 400000 bytes, which the last cut in UnalzAgrees
// needs.
const Bytes kText = test::textBytes(300000);
const Bytes kRandom = test::randomBytes(200000);

// Whether a tool's listing shows the name, with either separator.
bool listed(const std::string& listing, std::string name) {
    if (listing.find(name) != std::string::npos) {
        return true;
    }
    std::replace(name.begin(), name.end(), '/', '\\');
    return listing.find(name) != std::string::npos;
}

// unalz reads stored and deflate entries, encrypted or not, but not our bzip2 entries, and it
// refuses every encrypted entry that has the data-descriptor bit (Info-ZIP covers that case).
AlzImage unalzFixture() {
    AlzImage image;
    image.header()
        .file(directoryRecord(kHangulCp949))
        .file(fileRecord(kHangulCp949 + "\\" + kFileTxtCp949, kText, kDeflate))
        .file(fileRecord(kDdomCp949, kRandom, kStored))
        .file(fileRecord("secret.txt", kText, kDeflate, "pw"))
        .file(fileRecord("secret.bin", kRandom, kStored, "pw"))
        .finish();
    return image;
}

TEST(AlzInterop, UnalzAgrees) {
    REQUIRE_TOOL("unalz");
    const AlzImage image = unalzFixture();
    // Once as a single file and once as four volumes.
    for (const std::vector<std::size_t>& cuts : {std::vector<std::size_t>{}, {100, 200000, 400000}}) {
        TempDir dir;
        // Comes before the tool runs, since openImage also writes the archive that unalz reads.
        const auto reader = openImage(dir, image, cuts, "pw");
        reader->extractAll(dir / "ours", {});
        const test::ToolResult listing = test::runTool("unalz", {"-l", (dir / "archive.alz").string()});
        for (const any::Entry& row : reader->rows()) {
            EXPECT_TRUE(listed(listing.output, row.name)) << row.name << listing.output;
        }
        const test::ToolResult extraction = test::runTool(
            "unalz", {"-pwd", "pw", "-d", (dir / "theirs").string(), (dir / "archive.alz").string()});
        EXPECT_EQ(extraction.status, 0) << extraction.output;
        // Both trees come from the same archive, so a difference means that the two programs read
        // it differently.
        EXPECT_EQ(test::snapshot(dir / "ours"), test::snapshot(dir / "theirs")) << cuts.size();
    }
}

TEST(AlzInterop, UnarAgreesOnUnencryptedArchives) {
    REQUIRE_TOOL("unar");
    REQUIRE_TOOL("lsar");
    AlzImage image;
    image.header()
        .file(directoryRecord(kHangulCp949))
        .file(fileRecord(kHangulCp949 + "\\" + kFileTxtCp949, kText, kDeflate))
        .file(fileRecord("\xC6\xFA\xB4\xF5.bz2", kText, kBzip2))  // 폴더: unar knows no unified Hangul
        .file(fileRecord("random.bin", kRandom, kStored))
        .finish();
    TempDir dir;
    const auto reader = openImage(dir, image);
    reader->extractAll(dir / "ours", {});
    // The records hold bare code page 949 bytes with nothing that names the encoding, so lsar and
    // unar have to be told.
    const test::ToolResult listing = test::runTool("lsar", {"-e", "cp949", (dir / "archive.alz").string()});
    for (const any::Entry& row : reader->rows()) {
        EXPECT_TRUE(listed(listing.output, row.name)) << row.name << listing.output;
    }
    // Without -D, unar may put the files into a folder of its own, and the two trees would no
    // longer match.
    const test::ToolResult extraction = test::runTool(
        "unar", {"-q", "-e", "cp949", "-D", "-o", (dir / "theirs").string(), (dir / "archive.alz").string()});
    EXPECT_EQ(extraction.status, 0) << extraction.output;
    EXPECT_EQ(test::snapshot(dir / "ours"), test::snapshot(dir / "theirs"));
}

}  // namespace
}  // namespace kiv
