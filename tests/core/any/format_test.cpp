/*
 * Writes small hand-made byte patterns to a temporary file and checks which Format detectFormat
 * reads from them. The helpers build the patterns: a signature at the start, a marker deep in the
 * file, or the end record of a split zip. Most kinds are tested at full marker length and again
 * cut short, so that a partial match stays Unknown. The last two tests tie formatName and
 * canModify to the numeric values of Format.
 */
#include <gtest/gtest.h>

#include <string>

#include "any/format.h"
#include "common/errors.h"
#include "common/paths.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace kiv::any {
namespace {

using test::Bytes;

// Takes ints so that character literals and values such as 0x8B can stand in one list; each is cut
// to a byte.
Bytes bytes(std::initializer_list<int> values) {
    Bytes out;
    for (const int v : values) {
        out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

// prefix, then marker placed at offset in a file of at least minimumSize bytes.
Bytes withMarker(Bytes prefix, std::size_t offset, const std::string& marker, std::size_t size) {
    // Grown first so that the marker fits, then set to exactly size, which may cut the marker
    // again. With offset 257, "ustar" and size 261 the buffer grows to 262 bytes and is cut to
    // 261, leaving "usta" at the end.
    prefix.resize(std::max(size, offset + marker.size()), 0);
    std::copy(marker.begin(), marker.end(), prefix.begin() + static_cast<std::ptrdiff_t>(offset));
    prefix.resize(size);
    return prefix;
}

// Data as the middle of an entry, then the end of central directory record of part `part` with the
// comment, then trailing bytes; with zip64Parts, the zip64 locator before the record.
Bytes zipEnd(std::uint16_t part, const std::string& comment, std::size_t trailing = 0,
             std::uint32_t zip64Parts = 0) {
    // The filler is the letter Z, so the file does not start with PK and only the end record can
    // make it a zip.
    Bytes out(100, 0x5A);
    if (zip64Parts != 0) {
        // The locator is 20 bytes: its signature, 12 zero bytes, then the number of parts in 4
        // bytes, low byte first. For 4 parts the loop appends 4, 0, 0, 0.
        out.insert(out.end(), {'P', 'K', 0x06, 0x07, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        for (int shift = 0; shift < 32; shift += 8) {
            out.push_back(static_cast<std::uint8_t>(zip64Parts >> shift));
        }
    }
    const auto low = [](std::size_t v) { return static_cast<std::uint8_t>(v & 0xFF); };
    const auto high = [](std::size_t v) { return static_cast<std::uint8_t>(v >> 8); };
    // The record is 22 bytes before its comment: 4 of signature, the part number twice, 12 zero
    // bytes and the comment length, with numbers stored low byte first. For part 3 without a
    // comment the result has 100 + 22 = 122 bytes, so its last 22 are the record alone and its
    // last 21 lack the P of the signature.
    out.insert(out.end(), {'P', 'K', 0x05, 0x06, low(part), high(part), low(part), high(part)});
    out.insert(out.end(), 12, 0);
    out.insert(out.end(), {low(comment.size()), high(comment.size())});
    out.insert(out.end(), comment.begin(), comment.end());
    out.insert(out.end(), trailing, 0);
    return out;
}

Bytes firstBytes(const Bytes& whole, std::size_t count) {
    return Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(count));
}

Bytes lastBytes(const Bytes& whole, std::size_t count) {
    return Bytes(whole.end() - static_cast<std::ptrdiff_t>(count), whole.end());
}

TEST(DetectFormat, RecognisesEverySignatureAndItsBoundaries) {
    struct Case {
        const char* label;
        Bytes content;
        Format expected;
    };
    // For the end record the rows fix these rules: the part number must not be 0, and record and
    // comment must reach exactly to the end of the file, so one trailing byte gives Unknown. A
    // part number of 0xFFFF sends the decision to the zip64 locator, where 4 parts make a split
    // zip but 1 part, or no locator, does not. A comment may itself hold the record's signature,
    // so a search from the end must not give up at that false match.
    const Case cases[] = {
        {"empty file", {}, Format::Unknown},
        {"one byte", bytes({0x1F}), Format::Unknown},
        {"kiv", bytes({'K', 'I', 'V', 0x01}), Format::Kiv},
        {"kiv of another version", bytes({'K', 'I', 'V', 0x02, 0, 0, 0, 0}), Format::Unknown},
        {"alz", bytes({'A', 'L', 'Z', 0x01}), Format::Alz},
        {"zip local header", bytes({'P', 'K', 0x03, 0x04}), Format::Zip},
        {"empty zip", bytes({'P', 'K', 0x05, 0x06}), Format::Zip},
        {"spanned zip", bytes({'P', 'K', 0x07, 0x08}), Format::Zip},
        {"zip marker of 3 bytes", bytes({'P', 'K', 0x03}), Format::Unknown},
        {"PK 01", bytes({'P', 'K', 0x01, 0x02}), Format::Unknown},
        {"PK 09", bytes({'P', 'K', 0x09, 0x00}), Format::Unknown},
        {"PK even", bytes({'P', 'K', 0x04, 0x03}), Format::Unknown},
        {"7z", bytes({0x37, 0x7A, 0xBC, 0xAF, 0x27, 0x1C}), Format::SevenZip},
        {"7z of 5 bytes", bytes({0x37, 0x7A, 0xBC, 0xAF, 0x27}), Format::Unknown},
        {"rar", bytes({'R', 'a', 'r', '!', 0x1A, 0x07}), Format::Rar},
        {"rar of 5 bytes", bytes({'R', 'a', 'r', '!', 0x1A}), Format::Unknown},
        {"gzip of 2 bytes", bytes({0x1F, 0x8B}), Format::Gzip},
        {"bzip2", bytes({'B', 'Z', 'h'}), Format::Bzip2},
        {"BZ alone", bytes({'B', 'Z'}), Format::Unknown},
        {"xz", bytes({0xFD, 0x37, 0x7A, 0x58, 0x5A, 0x00}), Format::Xz},
        {"xz of 5 bytes", bytes({0xFD, 0x37, 0x7A, 0x58, 0x5A}), Format::Unknown},
        {"cab of 4 bytes", bytes({'M', 'S', 'C', 'F'}), Format::Cab},
        {"MSC alone", bytes({'M', 'S', 'C'}), Format::Unknown},
        {"wim", bytes({'M', 'S', 'W', 'I', 'M', 0, 0, 0}), Format::Wim},
        {"wim of 7 bytes", bytes({'M', 'S', 'W', 'I', 'M', 0, 0}), Format::Unknown},
        {"MSWIM then 1", bytes({'M', 'S', 'W', 'I', 'M', 0, 0, 1}), Format::Unknown},
        {"tar", withMarker({}, 257, "ustar", 262), Format::Tar},
        {"tar cut inside its marker", withMarker({}, 257, "ustar", 261), Format::Unknown},
        {"old tar without marker", Bytes(1024, 'a'), Format::Unknown},
        {"iso", withMarker({}, 32769, "CD001", 32774), Format::Iso},
        {"iso cut inside its marker", withMarker({}, 32769, "CD001", 32773), Format::Unknown},
        // The prefix tests come before the markers further in, in the fixed order.
        {"alz with a tar marker", withMarker(bytes({'A', 'L', 'Z', 0x01}), 257, "ustar", 512), Format::Alz},
        {"zip with a tar marker", withMarker(bytes({'P', 'K', 0x03, 0x04}), 257, "ustar", 512), Format::Zip},
        {"gzip with an iso marker", withMarker(bytes({0x1F, 0x8B}), 32769, "CD001", 40000), Format::Gzip},
        {"tar with an iso marker", withMarker(withMarker({}, 257, "ustar", 512), 32769, "CD001", 40000),
         Format::Tar},
        {"kiv before anything", withMarker(bytes({'K', 'I', 'V', 0x01}), 257, "ustar", 512), Format::Kiv},
        // The last part of a split zip, by its end of central directory record.
        {"last part of a split zip", zipEnd(3, ""), Format::Zip},
        {"last part with a comment", zipEnd(1, "made by hand PK\x05\x06"), Format::Zip},
        {"end record of a zip in one part", zipEnd(0, ""), Format::Unknown},
        {"end record before other bytes", zipEnd(3, "", 1), Format::Unknown},
        {"end record with its comment cut short", firstBytes(zipEnd(3, "x"), 121), Format::Unknown},
        {"last part numbered in zip64", zipEnd(0xFFFF, "", 0, 4), Format::Zip},
        {"zip64 of one part", zipEnd(0xFFFF, "", 0, 1), Format::Unknown},
        {"zip64 number without its locator", zipEnd(0xFFFF, ""), Format::Unknown},
        {"end record alone", lastBytes(zipEnd(3, ""), 22), Format::Zip},
        {"end record alone, cut short", lastBytes(zipEnd(3, ""), 21), Format::Unknown},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        // The name has no extension, so the result rests on the content alone. The same file is
        // overwritten for each case.
        const auto path = dir / "sample";
        test::writeFile(path, c.content);
        EXPECT_EQ(detectFormat(path), c.expected) << c.label;
    }
}

TEST(DetectFormat, IgnoresTheFileName) {
    test::TempDir dir;
    test::writeFile(dir / "archive.zip", bytes({0x37, 0x7A, 0xBC, 0xAF, 0x27, 0x1C}));
    EXPECT_EQ(detectFormat(dir / "archive.zip"), Format::SevenZip);
}

TEST(DetectFormat, NamesAFileThatCannotBeOpened) {
    test::TempDir dir;
    // The folder is missing too; detectFormat must throw with the full path, in UTF-8 with forward
    // slashes, and not return Unknown.
    const auto missing = dir / "sub" / "missing.kiv";
    try {
        detectFormat(missing);
        FAIL() << "no error";
    } catch (const KivError& error) {
        EXPECT_EQ(std::string(error.what()), "cannot open: " + toUtf8Generic(missing));
    }
}

TEST(FormatName, NamesEveryKindAndUnknownOutsideTheTable) {
    // The index is the numeric value of Format, so the order here must follow the enum. A new kind
    // needs its name at the right place, a higher loop bound and a new first value past the end
    // below.
    const char* expected[] = {"kiv", "zip", "7z",  "rar", "tar", "gzip",   "bzip2",
                              "xz",  "iso", "cab", "wim", "alz", "unknown"};
    for (int value = 0; value <= 12; ++value) {
        EXPECT_STREQ(formatName(static_cast<Format>(value)), expected[value]) << value;
    }
    EXPECT_STREQ(formatName(static_cast<Format>(-1)), "unknown");
    EXPECT_STREQ(formatName(static_cast<Format>(13)), "unknown");
}

TEST(CanModify, OnlyKivZipAnd7z) {
    for (int value = -2; value <= 14; ++value) {
        // Relies on kiv, zip and 7z being the values 0, 1 and 2. The range starts below 0 and ends
        // above 12 so that values outside the enum are seen to be refused as well.
        EXPECT_EQ(canModify(static_cast<Format>(value)), value >= 0 && value <= 2) << value;
    }
}

}  // namespace
}  // namespace kiv::any
