// Reading an installer's payload from its file: where the regions lie, which trailers and resource
// tables are refused or cut short, and which resource bytes a name finds.
#include "sfx/sfx_payload.h"

#include <gtest/gtest.h>

#include <functional>

#include "payload_image.h"
#include "sfx/sfx_trailer.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "test_names.h"

namespace kiv {
namespace {

using test::Bytes;
using test::PayloadImage;

// Writes crafted installer images to disk and checks what readSfxPayload, locateSfxPayload and
// readSfxResource make of them. An image starts out well formed; a test then changes a region or a
// trailer length, and the fixture's read() writes the file and parses it. Trailer faults reject
// the whole payload, while a broken resource table only loses the records from the fault onwards.
// Resource bytes are not part of the payload: it holds offsets, so readSfxResource needs the same
// file to be still in place.
Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

class PayloadReader : public testing::Test {
  protected:
    // Overwrites the same path on each call. The file stays there afterwards, so tests can pass
    // path() and the returned payload on to readSfxResource.
    std::optional<SfxPayload> read(const PayloadImage& image) {
        test::writeFile(path(), image.bytes());
        return readSfxPayload(path());
    }
    std::filesystem::path path() const { return dir_ / "setup.exe"; }

  private:
    test::TempDir dir_;
};

// The regions are 12 bytes of stub, 24 of metadata, 51 of records and 100 of archive; with the
// trailer the file has 219 bytes. The Korean text takes 3 bytes per character, which the offsets
// and lengths below depend on.
PayloadImage singleFileImage() {
    PayloadImage image;
    image.stub = bytesOf("MZ fake stub");
    image.metadata = "name=게임\nchoosedir=1\n";
    image.records = {{"a.png", bytesOf("png bytes")}, {"약관.txt", bytesOf("licence")}};
    image.archive = test::randomBytes(100);
    return image;
}

TEST_F(PayloadReader, LocatesEveryRegionOfASingleFileInstaller) {
    const PayloadImage image = singleFileImage();
    const auto payload = read(image);
    ASSERT_TRUE(payload);
    const std::uint64_t metadataEnd = image.stub.size() + image.metadata.size();
    EXPECT_EQ(payload->archiveOffset, image.archiveStart());
    EXPECT_EQ(payload->archiveLength, 100u);
    ASSERT_EQ(payload->resources.size(), 2u);
    // Name length, name and data length come before the data, so with metadataEnd at 36 the
    // picture's bytes start at 36 + 2 + 5 + 8 = 51.
    EXPECT_EQ(payload->resources.at("a.png").offset, metadataEnd + 2 + 5 + 8);
    EXPECT_EQ(payload->resources.at("a.png").size, 9u);
    // The first record takes 10 + 5 + 9 = 24 bytes and the second header 2 + 10 + 8 = 20, giving
    // 36 + 44 = 80. The 7 bytes of data then end at 87, where the archive begins.
    EXPECT_EQ(payload->resources.at("약관.txt").offset, metadataEnd + 10 + 5 + 9 + 2 + 10 + 8);
    EXPECT_EQ(readSfxResource(path(), *payload, "약관.txt"), bytesOf("licence"));
    EXPECT_EQ(payload->metadata.at("name"), "게임");
    EXPECT_TRUE(payload->usable());
}

TEST_F(PayloadReader, WebInstallerWithoutAssetsEndsInMetadataAndTrailer) {
    PayloadImage image;
    image.stub = bytesOf("MZ");
    image.metadata = "url=https://example.invalid/a.kiv\n";
    const auto payload = read(image);
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->archiveLength, 0u);
    // An empty archive still has a position: the start of the trailer.
    EXPECT_EQ(payload->archiveOffset, image.bytes().size() - 32);
    EXPECT_TRUE(payload->resources.empty());
    EXPECT_TRUE(payload->usable());
}

// A url key with an empty value does not count as an address. The payload itself is still
// returned, so callers must check usable() separately.
TEST_F(PayloadReader, UsableOnlyWithAnArchiveOrAnAddress) {
    PayloadImage image;
    image.metadata = "name=x\nurl=\n";
    const auto payload = read(image);
    ASSERT_TRUE(payload);
    EXPECT_FALSE(payload->usable());
}

struct TrailerCase {
    const char* label;
    // Edits a well-formed image; lengths it does not override still follow from the regions.
    std::function<void(PayloadImage&)> change;
    bool accepted;
};

void PrintTo(const TrailerCase& c, std::ostream* out) {
    *out << c.label;
}

class TrailerRules : public PayloadReader, public testing::WithParamInterface<TrailerCase> {};

TEST_P(TrailerRules, AcceptOrRefuse) {
    PayloadImage image = singleFileImage();
    GetParam().change(image);
    EXPECT_EQ(read(image).has_value(), GetParam().accepted);
}

constexpr std::uint64_t kMiB = 1048576;

INSTANTIATE_TEST_SUITE_P(
    Cases, TrailerRules,
    testing::Values(
        TrailerCase{"unchanged", [](PayloadImage&) {}, true},
        TrailerCase{"other version", [](PayloadImage& i) { i.version = 7; }, true},
        TrailerCase{"wrong magic", [](PayloadImage& i) { i.magic = "KSFY"; }, false},
        TrailerCase{"metadata of exactly 1 MiB",
                    [](PayloadImage& i) { i.metadata = "name=" + std::string(kMiB - 6, 'x') + "\n"; }, true},
        TrailerCase{"metadata one byte over 1 MiB",
                    [](PayloadImage& i) { i.metadata = "name=" + std::string(kMiB - 5, 'x') + "\n"; }, false},
        TrailerCase{"lengths one byte more than the file",
                    [](PayloadImage& i) { i.metadataLength = i.stub.size() + i.metadata.size() + 1; }, false},
        TrailerCase{"lengths that fill the file exactly",
                    [](PayloadImage& i) { i.metadataLength = i.stub.size() + i.metadata.size(); }, true},
        TrailerCase{"archive length alone over the file size",
                    [](PayloadImage& i) { i.archiveLength = UINT64_MAX; }, false},
        TrailerCase{"lengths whose sum wraps to a small number",
                    [](PayloadImage& i) {
                        // The metadata keeps its real length of 24. The archive length is 2^64 -
                        // 24, so 24 + 8 + (2^64 - 24) + 32 wraps around to 40, which would seem to
                        // fit into the 219-byte file if the sum were simply added up.
                        i.tableLength = 8;
                        i.archiveLength = UINT64_MAX - 8 - 32 + 1 + 16;
                    },
                    false}),
    test::LabelName());

// Regions counted back from the end; lengths that could only fit by wrapping the sum around are refused.
TEST(SfxPayloadLayout, LengthsMustFitWithoutWrapping) {
    struct Case {
        std::uint64_t metadata, table, archive, fileSize;
        bool fits;
    };
    // The 32 trailer bytes count as well: 10 + 20 + 38 + 32 is exactly 100 and fits, with metadata
    // starting at 0, while 39 is one too many. The row with kMiB + 1 would fit into its file and
    // is refused only for the metadata limit.
    const Case cases[] = {
        {10, 20, 30, 100, true},
        {10, 20, 38, 100, true},
        {10, 20, 39, 100, false},
        {0, 0, 0, 32, true},
        {1, 0, 0, 32, false},
        {40, UINT64_MAX - 71, 0, 100, false},  // the plain sum is 2^64, i.e. 0
        {0, 8, UINT64_MAX - 23, 100, false},   // the plain sum wraps to 16
        {UINT64_MAX, UINT64_MAX, UINT64_MAX, UINT64_MAX, false},
        {kMiB + 1, 0, 0, kMiB + 100, false},
        {kMiB, 0, 0, kMiB + 100, true},
    };
    for (const auto& c : cases) {
        SfxTrailer trailer;
        trailer.metadataLength = c.metadata;
        trailer.resourceTableLength = c.table;
        trailer.archiveLength = c.archive;
        const auto layout = locateSfxPayload(trailer, c.fileSize);
        ASSERT_EQ(layout.has_value(), c.fits) << c.metadata << " " << c.table << " " << c.archive;
        if (layout) {
            EXPECT_EQ(layout->archiveStart, c.fileSize - 32 - c.archive);
            EXPECT_EQ(layout->resourceTableStart, layout->archiveStart - c.table);
            EXPECT_EQ(layout->metadataStart, layout->resourceTableStart - c.metadata);
        }
    }
}

TEST_F(PayloadReader, FilesShorterThanATrailerOrWithoutOneHaveNoPayload) {
    test::writeFile(path(), bytesOf("KSFX"));
    EXPECT_FALSE(readSfxPayload(path()));
    // One byte short of the 32 that a trailer needs.
    test::writeFile(path(), Bytes(31, 'K'));
    EXPECT_FALSE(readSfxPayload(path()));
    EXPECT_FALSE(readSfxPayload(path().parent_path() / "missing.exe"));
}

// A resource table given byte by byte, followed by a 16-byte archive.
Bytes record(std::uint16_t nameLength, const std::string& name, std::uint64_t dataLength, const Bytes& data) {
    Bytes out;
    out.reserve(10 + name.size() + data.size());  // also keeps GCC 12's -Warray-bounds from misfiring
    // The announced lengths are written as given, not taken from name and data, so a case can make
    // a record claim more bytes than it has.
    appendU16LE(out, nameLength);
    out.insert(out.end(), name.begin(), name.end());
    appendU64LE(out, dataLength);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

struct TableCase {
    const char* label;
    Bytes table;
    // Listed in sorted order, not table order, because the test collects them by walking the
    // resource map.
    std::vector<std::string> names;  // what the walk keeps
};

void PrintTo(const TableCase& c, std::ostream* out) {
    *out << c.label;
}

class ResourceTableRules : public PayloadReader, public testing::WithParamInterface<TableCase> {};

TEST_P(ResourceTableRules, KeepsOnlyWholeRecords) {
    PayloadImage image;
    image.stub = bytesOf("MZ");
    image.metadata = "name=x\n";
    image.rawTable = GetParam().table;
    // These bytes lie right behind the table, so a walk that ran past its end would read 0xAA as
    // record content instead of hitting the end of the file.
    image.archive = Bytes(16, 0xAA);
    const auto payload = read(image);
    ASSERT_TRUE(payload);
    std::vector<std::string> names;
    for (const auto& [name, location] : payload->resources) {
        names.push_back(name);
        // Checks that each kept record's data stays clear of the archive, which a test on names
        // alone would miss.
        EXPECT_LE(location.offset + location.size, payload->archiveOffset) << name;
    }
    EXPECT_EQ(names, GetParam().names);
}

const Bytes kA = record(1, "a", 3, bytesOf("AAA"));
const Bytes kB = record(1, "b", 2, bytesOf("BB"));

// The walk ends at the first record that is not whole, and what came before it stays: in the
// zero-name case the intact kB behind it is not picked up. For the UINT64_MAX length, offset plus
// size would wrap to one less than the offset and seem to fit, so that sum cannot be the check.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceTableRules,
    testing::Values(
        TableCase{"empty", {}, {}}, TableCase{"two records", join({kA, kB}), {"a", "b"}},
        TableCase{"zero name length ends the table", join({kA, record(0, "", 0, {}), kB}), {"a"}},
        TableCase{"nine stray bytes are no record", join({kA, Bytes(9, 0x01)}), {"a"}},
        TableCase{"record ending where the archive begins",
                  join({kA, record(8, "bbbbbbbb", 0, {})}),
                  {"a", "bbbbbbbb"}},
        // Seven name bytes where eight are announced: the length field runs 1 byte into the archive.
        TableCase{"header reaching into the archive", join({kA, record(8, "bbbbbbb", 0, {})}), {"a"}},
        TableCase{"name longer than the rest of the table",
                  join({kA, record(40, "c", 0, {}), Bytes(10, 0)}),
                  {"a"}},
        TableCase{"data reaching into the archive", join({kA, record(1, "b", 3, bytesOf("BB"))}), {"a"}},
        TableCase{"data length that would wrap", join({kA, record(1, "b", UINT64_MAX, {})}), {"a"}},
        TableCase{"zero-length data", join({record(1, "e", 0, {}), kB}), {"b", "e"}}),
    test::LabelName());

// The repeated name replaces only its own entry; the record between the two remains reachable.
TEST_F(PayloadReader, TheLaterOfTwoRecordsWithOneNameIsFound) {
    PayloadImage image;
    image.records = {
        {"same.png", bytesOf("first")}, {"other", bytesOf("o")}, {"same.png", bytesOf("second")}};
    image.archive = Bytes(88, 1);
    const auto payload = read(image);
    ASSERT_TRUE(payload);
    EXPECT_EQ(readSfxResource(path(), *payload, "same.png"), bytesOf("second"));
    EXPECT_EQ(readSfxResource(path(), *payload, "other"), bytesOf("o"));
}

// There is no case folding, so logo.png does not find Logo.png. An unknown name gives empty bytes
// rather than an error.
TEST_F(PayloadReader, ResourceNamesMatchByteForByte) {
    PayloadImage image;
    image.records = {{"배경.png", bytesOf("korean")}, {"Logo.png", bytesOf("logo")}};
    image.metadata = "url=https://example.invalid/a.kiv\n";
    const auto payload = read(image);
    ASSERT_TRUE(payload);
    EXPECT_EQ(readSfxResource(path(), *payload, "배경.png"), bytesOf("korean"));
    EXPECT_TRUE(readSfxResource(path(), *payload, "logo.png").empty());
    EXPECT_TRUE(readSfxResource(path(), *payload, "없음.png").empty());
}

TEST_F(PayloadReader, AResourceThatCanNoLongerBeReadGivesNothing) {
    PayloadImage image;
    image.records = {{"a", bytesOf("data")}};
    image.archive = Bytes(88, 1);
    const auto payload = read(image);
    ASSERT_TRUE(payload);
    // The payload still places the data at offset 2 + 1 + 8 = 11, but the file now has only 3
    // bytes. The failed read gives the same empty result as an unknown name, so callers cannot
    // tell the two apart.
    test::writeFile(path(), bytesOf("cut"));
    EXPECT_TRUE(readSfxResource(path(), *payload, "a").empty());
}

}  // namespace
}  // namespace kiv
