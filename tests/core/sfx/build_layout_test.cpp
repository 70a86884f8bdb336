// Installers as the builder lays them out: whole files compared with a layout computed here, the
// metadata that each option produces, and what the installer's own reader makes of the result.
#include <gtest/gtest.h>

#include <functional>

#include "builder_fixture.h"
#include "common/paths.h"
#include "kiv/reader.h"
#include "payload_image.h"
#include "sfx/sfx_payload.h"
#include "test_names.h"

namespace kiv {
namespace {

using test::Bytes;
using test::bytesOf;
using test::PayloadImage;

// Builds installers and compares them with a PayloadImage filled with the stub, metadata, records
// and archive they should hold, or compares single regions cut out by regionsOf(). The
// MetadataLines cases pin down which options write a line, in what order and with what defaults.
// Several tests then open the result with readSfxPayload(), readSfxResource() or Reader, so that
// what the builder writes is also shown to be readable.
class BuildLayout : public test::BuilderTest {};

TEST_F(BuildLayout, SingleFileInstallerIsStubMetadataRecordsArchiveTrailer) {
    const Bytes content = test::textBytes(3000);
    const auto archive =
        test::makeTreeArchive(dir, "game.kiv", {{"payload.bin", content}, {"bin/game.exe", bytesOf("exe")}});
    const Bytes one = bytesOf("first image"), two = test::randomBytes(300, 2), video = bytesOf("video"),
                licence = bytesOf("약관 본문\r\n");
    // Korean file names and a CR LF in the licence text show that names are stored as UTF-8 and
    // contents without any conversion of line ends.
    test::writeFile(dir / "bg" / "one.png", one);
    test::writeFile(dir / "bg" / pathFromUtf8("두번째.jpg"), two);
    test::writeFile(dir / "intro.mp4", video);
    test::writeFile(dir / pathFromUtf8("약관.txt"), licence);

    SfxBuildOptions options;
    options.archive = archive;
    options.stub = stubPath();
    options.version = "1.2";
    options.dir = "%ProgramFiles%\\Game";
    options.run = "bin\\game.exe";
    options.shortcut = "bin\\game.exe";
    options.setup = "setup.exe /quiet /x=1";
    options.setupLabel = "설정 실행";
    options.chooseDir = false;
    options.url = "https://example.invalid/ignored.kiv";  // a single-file installer names no download
    // The digest, size and hashOf serve web installers only. None of them appears in the metadata
    // expected below, and the file that hashOf names does not exist, so trying to read it would
    // make the build fail.
    options.sha256 = std::string(64, 'a');
    options.size = 99;
    options.hashOf = dir / "absent-and-ignored.kiv";
    options.backgrounds = {dir / "bg" / "one.png", dir / "bg" / pathFromUtf8("두번째.jpg")};
    options.bgInterval = 10;
    options.bgVideo = dir / "intro.mp4";
    options.license = dir / pathFromUtf8("약관.txt");

    std::vector<std::pair<std::uint64_t, std::uint64_t>> calls;
    buildSfx(dir / "game-setup.exe", options,
             [&](std::uint64_t done, std::uint64_t total) { calls.emplace_back(done, total); });

    PayloadImage expected;
    expected.stub = stubBytes;
    // No name was set, so it comes from the archive, game.kiv, and not from the output,
    // game-setup.exe. Without an archive the output's stem is used, as the MetadataLines cases
    // show.
    expected.metadata =
        "name=game\nversion=1.2\ndir=%ProgramFiles%\\Game\nrun=bin\\game.exe\nshortcut=bin\\game.exe\n"
        "setup=setup.exe /quiet /x=1\nsetuplabel=설정 실행\nchoosedir=0\nbg=one.png;두번째.jpg\n"
        "bginterval=10\nbgvideo=intro.mp4\nlicense=약관.txt\n";
    // Records follow a fixed order: backgrounds as listed, then the video, then the licence. Each
    // carries the bare file name without its folder.
    expected.records = {{"one.png", one}, {"두번째.jpg", two}, {"intro.mp4", video}, {"약관.txt", licence}};
    expected.archive = test::readFile(archive);
    const Bytes built = test::readFile(dir / "game-setup.exe");
    ASSERT_EQ(built.size(), expected.bytes().size());
    // Comparing inside EXPECT_TRUE keeps the bytes of both files out of the failure message.
    EXPECT_TRUE(built == expected.bytes());
    const std::uint64_t archiveSize = expected.archive.size();
    // Progress counts the archive alone, not the stub or the assets, and an archive this small is
    // reported once, when it is complete.
    EXPECT_EQ(calls, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{archiveSize, archiveSize}}));

    // The installer's reader finds the Korean assets and extracts the embedded archive in place.
    const auto payload = readSfxPayload(dir / "game-setup.exe");
    ASSERT_TRUE(payload);
    EXPECT_EQ(readSfxResource(dir / "game-setup.exe", *payload, "두번째.jpg"), two);
    EXPECT_EQ(readSfxResource(dir / "game-setup.exe", *payload, "약관.txt"), licence);
    ReadOptions read;
    // Offset and length mark where the archive lies inside the installer, so Reader can work on
    // the .exe without a separate copy.
    read.embeddedOffset = payload->archiveOffset;
    read.embeddedLength = payload->archiveLength;
    Reader reader(dir / "game-setup.exe", read);
    reader.extractAll(dir / "installed", {});
    EXPECT_EQ(test::readFile(dir / "installed" / "payload.bin"), content);
}

TEST_F(BuildLayout, WebInstallerTakesDigestAndSizeFromHashOf) {
    test::writeFile(dir / "app.kiv", std::string("abc"));
    test::writeFile(dir / pathFromUtf8("빈.txt"), Bytes{});
    SfxBuildOptions options = webOptions();
    options.url = "http://example.invalid/app.kiv";  // plain HTTP is fine with a digest
    // hashOf wins over both values set here: the metadata below holds the SHA-256 of the three
    // bytes "abc" and size=3, not the row of f and 5.
    options.sha256 = std::string(64, 'f');
    options.size = 5;
    options.hashOf = dir / "app.kiv";
    options.license = dir / pathFromUtf8("빈.txt");
    int calls = 0;
    buildSfx(dir / "setup.exe", options, [&](std::uint64_t, std::uint64_t) { ++calls; });

    PayloadImage expected;
    expected.stub = stubBytes;
    expected.metadata =
        "name=setup\nchoosedir=1\nurl=http://example.invalid/app.kiv\n"
        "sha256=ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad\nsize=3\nlicense=빈.txt\n";
    // An empty licence still gets its record, with a length of zero.
    expected.records = {{"빈.txt", {}}};
    EXPECT_TRUE(test::readFile(dir / "setup.exe") == expected.bytes());
    // There is no archive to copy, and hashing the file behind hashOf is not reported as progress.
    EXPECT_EQ(calls, 0);
}

TEST_F(BuildLayout, WebInstallerWithoutAssetsHasAnEmptyTable) {
    buildSfx(dir / "web.exe", webOptions(), {});
    PayloadImage expected;
    expected.stub = stubBytes;
    expected.metadata = "name=web\nchoosedir=1\nurl=https://example.invalid/app.kiv\n";
    EXPECT_TRUE(test::readFile(dir / "web.exe") == expected.bytes());
}

// output is part of the case because the name line is derived from it when no name is set.
struct MetadataCase {
    const char* label;
    const char* output;
    std::function<void(SfxBuildOptions&, const test::TempDir&)> configure;
    std::string expected;
};

void PrintTo(const MetadataCase& c, std::ostream* out) {
    *out << c.label;
}

class MetadataLines : public test::BuilderTest, public testing::WithParamInterface<MetadataCase> {};

TEST_P(MetadataLines, Written) {
    SfxBuildOptions options = webOptions();
    options.url = "https://h/a.kiv";
    // Both images are written for every case, since the ones that set backgrounds need files that
    // exist.
    test::writeFile(dir / "a.png", std::string("a"));
    test::writeFile(dir / "b.png", std::string("b"));
    GetParam().configure(options, dir);
    buildSfx(dir / GetParam().output, options, {});
    EXPECT_EQ(test::regionsOf(test::readFile(dir / GetParam().output)).metadata, GetParam().expected);
}

// What a web build writes after the name when the folder choice is on. Digest, size and background
// lines follow it; version, dir, run, shortcut and setup would come before choosedir.
const std::string kTail = "choosedir=1\nurl=https://h/a.kiv\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, MetadataLines,
    testing::Values(
        MetadataCase{"stem of setup.exe", "setup.exe", [](auto&, auto&) {}, "name=setup\n" + kTail},
        MetadataCase{"only the last extension goes", "my.app.exe", [](auto&, auto&) {},
                     "name=my.app\n" + kTail},
        MetadataCase{"a leading dot is no extension", ".hidden", [](auto&, auto&) {},
                     "name=.hidden\n" + kTail},
        MetadataCase{"no dot", "noext", [](auto&, auto&) {}, "name=noext\n" + kTail},
        MetadataCase{"a given name wins", "setup.exe", [](auto& o, auto&) { o.name = "내 앱 = 최고"; },
                     "name=내 앱 = 최고\n" + kTail},
        MetadataCase{"folder choice off", "setup.exe", [](auto& o, auto&) { o.chooseDir = false; },
                     "name=setup\nchoosedir=0\nurl=https://h/a.kiv\n"},
        MetadataCase{"digest lower-cased, no size line for 0", "setup.exe",
                     [](auto& o, auto&) {
                         // Given in capitals and expected in small letters; size was not set, so
                         // no size line may follow.
                         o.sha256 = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
                     },
                     "name=setup\n" + kTail +
                         "sha256=ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad\n"},
        MetadataCase{"size without digest", "setup.exe", [](auto& o, auto&) { o.size = 1234; },
                     "name=setup\n" + kTail + "size=1234\n"},
        MetadataCase{"interval 0 writes no bginterval", "setup.exe",
                     [](auto& o, auto& d) {
                         o.backgrounds = {d / "a.png", d / "b.png"};
                         // Zero leaves the bginterval line out, while the bg line is still
                         // written.
                         o.bgInterval = 0;
                     },
                     "name=setup\n" + kTail + "bg=a.png;b.png\n"},
        MetadataCase{"interval without backgrounds writes nothing", "setup.exe",
                     [](auto& o, auto&) { o.bgInterval = 10; }, "name=setup\n" + kTail},
        MetadataCase{"interval 600 with one background", "setup.exe",
                     [](auto& o, auto& d) {
                         o.backgrounds = {d / "b.png"};
                         // The interval is written even though a single image leaves nothing to
                         // change to.
                         o.bgInterval = 600;
                     },
                     "name=setup\n" + kTail + "bg=b.png\nbginterval=600\n"},
        MetadataCase{
            "empty options write no line", "setup.exe",
            [](auto& o, auto&) { o.version = o.dir = o.run = o.shortcut = o.setup = o.setupLabel = ""; },
            "name=setup\n" + kTail}),
    test::LabelName());

TEST_F(BuildLayout, SameFileNamesGiveRecordsOfOneNameAndTheLastOneIsFound) {
    test::writeFile(dir / "a" / "same.png", std::string("from a"));
    test::writeFile(dir / "b" / "same.png", std::string("from b"));
    test::writeFile(dir / "c" / "same.png", std::string("licence"));
    SfxBuildOptions options = webOptions();
    // The three files differ in folder and content, but records keep only the file name, so all of
    // them are stored as same.png.
    options.backgrounds = {dir / "a" / "same.png", dir / "b" / "same.png"};
    options.license = dir / "c" / "same.png";
    buildSfx(dir / "setup.exe", options, {});

    PayloadImage expected;
    expected.records = {
        {"same.png", bytesOf("from a")}, {"same.png", bytesOf("from b")}, {"same.png", bytesOf("licence")}};
    const auto regions = test::regionsOf(test::readFile(dir / "setup.exe"));
    EXPECT_EQ(regions.table, expected.table());
    EXPECT_NE(regions.metadata.find("bg=same.png;same.png\n"), std::string::npos);
    const auto payload = readSfxPayload(dir / "setup.exe");
    ASSERT_TRUE(payload);
    // A lookup by name returns the last match, here the licence, so neither background can be
    // reached by name.
    EXPECT_EQ(readSfxResource(dir / "setup.exe", *payload, "same.png"), bytesOf("licence"));
}

TEST_F(BuildLayout, ProgressFollowsTheArchiveChunks) {
    // Slightly more than 4 MiB of random data, which hardly compresses, gives an archive that
    // needs a second, short chunk.
    const auto archive = makeArchive("big.kiv", test::randomBytes((4u << 20) + 100000, 3));
    const std::uint64_t size = std::filesystem::file_size(archive);
    SfxBuildOptions options;
    options.archive = archive;
    options.stub = stubPath();
    std::vector<std::pair<std::uint64_t, std::uint64_t>> calls;
    buildSfx(dir / "big.exe", options,
             [&](std::uint64_t done, std::uint64_t total) { calls.emplace_back(done, total); });
    // The first call comes after 4194304 bytes, the second at the end with the full size; total is
    // the archive's size in both.
    EXPECT_EQ(calls, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{4u << 20, size}, {size, size}}));
    EXPECT_EQ(test::regionsOf(test::readFile(dir / "big.exe")).archive, test::readFile(archive));
}

TEST_F(BuildLayout, ReplacesAnOlderOutputAndLeavesNoOtherFile) {
    test::writeFile(dir / "setup.exe", std::string("older installer"));
    const auto before = folderNames();
    buildSfx(dir / "setup.exe", webOptions(), {});
    EXPECT_EQ(test::regionsOf(test::readFile(dir / "setup.exe")).stub, stubBytes);
    // setup.exe was already in the list, so equal names mean it was replaced and nothing was added
    // beside it.
    EXPECT_EQ(folderNames(), before);
}

TEST_F(BuildLayout, MetadataOfExactlyOneMebibyteIsBuiltAndRead) {
    SfxBuildOptions options = webOptions();
    const std::string rest = "\nchoosedir=1\nurl=" + options.url + "\n";
    // "name=" takes 5 bytes and rest 49, so 1048522 letters make exactly 1048576 bytes. One letter
    // more is the case that BuildRefusal expects to fail.
    options.name = std::string(1048576 - 5 - rest.size(), 'n');
    buildSfx(dir / "setup.exe", options, {});
    const auto payload = readSfxPayload(dir / "setup.exe");
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->metadata.at("name").size(), options.name.size());
    // The reader has to accept the same limit as the builder; otherwise an installer could be
    // built that cannot read its own settings.
    EXPECT_TRUE(payload->usable());
}

}  // namespace
}  // namespace kiv
