// Names through the engine: characters beyond the basic plane (emoji) both ways, in every format.
#include <gtest/gtest.h>

#include <string>
#include <system_error>
#include <vector>

#include "any/engine_support.h"
#include "common/paths.h"
#include "engine/archive_reader.h"
#include "engine/archive_writer.h"
#include "engine/strings.h"
#include "engine_presence.h"
#include "fixture_writers.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "tools.h"

namespace kiv::engine {
namespace {

namespace fs = std::filesystem;

// Above U+FFFF, so it takes four bytes in UTF-8 and two units in UTF-16.
const std::string kSmile = "\xF0\x9F\x98\x80";  // U+1F600

// The wide form holds UTF-16 units even where wchar_t has 32 bits. For U+1F600, subtracting
// 0x10000 leaves 0xF600; its upper bits 0x3D give 0xD83D and its lower ten bits 0x200 give 0xDE00.
TEST(EngineWideStrings, CarryCharactersBeyondTheBasicPlaneAsSurrogatePairs) {
    struct Case {
        std::string utf8;
        std::wstring units;
    };
    const Case cases[] = {
        {"", L""},
        {"a.txt", L"a.txt"},
        {"\xED\x95\x9C", {wchar_t(0xD55C)}},                                     // 한
        {kSmile, {wchar_t(0xD83D), wchar_t(0xDE00)}},                            // 😀
        {"x\xF4\x8F\xBF\xBFy", {L'x', wchar_t(0xDBFF), wchar_t(0xDFFF), L'y'}},  // U+10FFFF
        {"\xEF\xBF\xBF", {wchar_t(0xFFFF)}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toEngineWide(c.utf8), c.units) << c.utf8;
        EXPECT_EQ(fromEngineWide(c.units), c.utf8) << c.utf8;
    }
    // Half a pair names no character: a high unit at the end, a low unit with no high one before
    // it, and a high unit followed by a plain letter must all throw.
    for (const std::wstring& lone : {std::wstring{wchar_t(0xD83D)}, std::wstring{wchar_t(0xDE00), L'a'},
                                     std::wstring{wchar_t(0xD83D), L'a'}}) {
        EXPECT_THROW(fromEngineWide(lone), std::system_error);
    }
}

// The engine is loaded on the first call of library(), after SetUp has run its check.
class EngineNames : public ::testing::Test {
  protected:
    void SetUp() override { KIV_REQUIRE_ENGINE(); }
    const Library& library() const { return any::loadEngine(); }

    static std::vector<std::string> listedPaths(const ArchiveReader& reader) {
        std::vector<std::string> paths;
        for (const ArchiveItem& item : reader.items()) {
            paths.push_back(item.path);
        }
        return paths;
    }

    test::TempDir dir;
};

TEST_F(EngineNames, AnEmojiNameIsWrittenAndReadAsItself) {
    const std::string folder = "\xED\x8F\xB4\xEB\x8D\x94 " + kSmile;  // "폴더 😀"
    const std::string file = kSmile + " smile.txt";
    test::writeFile(dir / "src" / pathFromUtf8(folder) / pathFromUtf8(file), std::string("hi"));
    for (const auto& [format, archive] :
         {std::pair{Format::Zip, "out.zip"}, std::pair{Format::SevenZip, "out.7z"}}) {
        SCOPED_TRACE(archive);
        ArchiveWriter writer(library(), format);
        writer.addDirectory(dir / "src" / pathFromUtf8(folder));
        writer.compressTo(dir / archive);

        // A separate program lists the archive first, so a mistake shared by writer and reader
        // cannot cancel itself out. The UTF-8 locale matters because the name is searched for byte
        // by byte in the listing.
        const std::string listing =
            test::toolOutput(dir.path(), {"env", "LC_ALL=C.UTF-8", "7z", "l", "-slt", archive});
        EXPECT_NE(listing.find("Path = " + folder + "/" + file + "\n"), std::string::npos) << listing;

        const ArchiveReader reader(library(), dir / archive, Format::Auto, "");
        // The folder is an entry of its own and comes before its file; the comparison covers the
        // order too.
        EXPECT_EQ(listedPaths(reader), (std::vector<std::string>{folder, folder + "/" + file}));
    }
}

// The tar comes from a test helper, not from ArchiveWriter, so this covers reading alone.
TEST_F(EngineNames, AnEmojiNameInATarIsListed) {
    test::writeFile(dir / "a.tar",
                    test::tarArchive({{kSmile + ".txt", test::textBytes(5), test::TarType::File, ""}}));
    const ArchiveReader reader(library(), dir / "a.tar", Format::Auto, "");
    EXPECT_EQ(listedPaths(reader), std::vector<std::string>{kSmile + ".txt"});
}

}  // namespace
}  // namespace kiv::engine
