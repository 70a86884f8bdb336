// The installer's configuration from its metadata, and its record read from installers made by the
// real builder and from crafted files.
#include "installer_data.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdlib>
#endif

#include "installer_text.h"
#include "kiv/writer.h"
#include "sfx/build_sfx.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "tests/core/sfx/payload_image.h"

namespace kiv::stub {
namespace {

using test::Bytes;

// Sets the variable for this process and replaces an existing value on both platforms. The value
// stays set after the test, so its name should be one that nothing else reads.
void setEnvironment(const char* name, const std::wstring& value) {
#ifdef _WIN32
    SetEnvironmentVariableW(toWide(name).c_str(), value.c_str());
#else
    setenv(name, toUtf8(value).c_str(), 1);
#endif
}

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// The default folder is built from the default name, so the two expectations belong together:
// changing the fallback name changes the folder too.
TEST(InstallerConfig, DefaultsHoldWithoutMetadata) {
    const InstallerConfig config = configFromMetadata({});
    EXPECT_EQ(config.name, L"프로그램");
    EXPECT_EQ(config.dir, L"%LOCALAPPDATA%\\프로그램");
    EXPECT_TRUE(config.chooseDir);
    EXPECT_EQ(config.bgInterval, 6);
    EXPECT_TRUE(config.version.empty() && config.shortcut.empty() && config.run.empty() &&
                config.setup.empty());
    EXPECT_TRUE(config.url.empty() && config.sha256.empty() && config.bg.empty() && config.license.empty());
    EXPECT_EQ(config.size, 0u);
}

// Gives each key a value different from its default, so a key that is not read shows up as a
// mismatch. The unknown key must neither fail nor disturb the others.
TEST(InstallerConfig, EveryKeyIsRead) {
    const InstallerConfig config = configFromMetadata({
        {"name", "키브렌 게임"},
        {"version", "1.2"},
        {"dir", "%ProgramFiles%\\Game"},
        {"shortcut", "bin\\game.exe"},
        {"run", "game.exe"},
        {"setup", "setup.exe /q"},
        {"setuplabel", "설정 실행"},
        {"choosedir", "0"},
        {"url", "https://example.invalid/g.kiv"},
        {"sha256", "ABCDEF0123"},
        {"size", "  1234x"},
        {"bg", ";a.png;;배경.jpg;"},
        {"bgvideo", "v.mp4"},
        {"license", "약관.txt"},
        {"bginterval", "600"},
        {"unknown", "ignored"},
    });
    EXPECT_EQ(config.name, L"키브렌 게임");
    EXPECT_EQ(config.version, L"1.2");
    EXPECT_EQ(config.dir, L"%ProgramFiles%\\Game");
    EXPECT_EQ(config.shortcut, L"bin\\game.exe");
    EXPECT_EQ(config.run, L"game.exe");
    EXPECT_EQ(config.setup, L"setup.exe /q");
    EXPECT_EQ(config.setupLabel, L"설정 실행");
    EXPECT_FALSE(config.chooseDir);
    EXPECT_EQ(config.url, L"https://example.invalid/g.kiv");
    // The hash is stored in lower case whatever the metadata uses, so it can be compared with a
    // lower-case digest as plain text.
    EXPECT_EQ(config.sha256, "abcdef0123");
    // Leading blanks are skipped and parsing stops at the first character that is not a digit, so
    // "  1234x" reads as 1234.
    EXPECT_EQ(config.size, 1234u);
    // Empty parts between, before and after the semicolons are dropped: ";a.png;;배경.jpg;" holds
    // two names, not five entries.
    EXPECT_EQ(config.bg, (std::vector<std::string>{"a.png", "배경.jpg"}));
    EXPECT_EQ(config.bgVideo, "v.mp4");
    EXPECT_EQ(config.license, "약관.txt");
    // 600 is the largest accepted interval; the next test shows 601 being refused.
    EXPECT_EQ(config.bgInterval, 600);
}

TEST(InstallerConfig, ValueRulesAtTheirEdges) {
    const struct {
        const char* choosedir;
        bool chooseDir;
    } flags[] = {{"1", true}, {"0", false}, {"1 ", false}, {"yes", false}, {"", false}};
    // Only the exact text "1" allows choosing the folder. Even "1 " with a trailing blank and an
    // empty value mean no, whereas a missing key means yes, as the defaults test shows.
    for (const auto& f : flags) {
        EXPECT_EQ(configFromMetadata({{"choosedir", f.choosedir}}).chooseDir, f.chooseDir) << f.choosedir;
    }
    // The accepted range is 1 to 600. A value outside it is not clamped to the nearest limit but
    // replaced by the default: 601 gives 6, not 600. Text that is no number ends the same way.
    for (const char* interval : {"0", "601", "-5", "abc", ""}) {
        EXPECT_EQ(configFromMetadata({{"bginterval", interval}}).bgInterval, 6) << interval;
    }
    EXPECT_EQ(configFromMetadata({{"bginterval", "1"}}).bgInterval, 1);
    // A named folder stays as written; an empty one becomes the default of the (named) program.
    EXPECT_EQ(configFromMetadata({{"name", "App"}, {"dir", ""}}).dir, L"%LOCALAPPDATA%\\App");
    // A name that is present but empty stays empty. The default name stands in only when the key
    // is missing, unlike the folder, where an empty value also gets the default.
    EXPECT_EQ(configFromMetadata({{"name", ""}}).name, L"");
    // Bytes that are not UTF-8 read as U+FFFD, never as a failure.
    EXPECT_EQ(configFromMetadata({{"name",
                                   "a\xff"
                                   "b"}})
                  .name,
              L"a\uFFFDb");
}

// Supplies small inputs for the real builder. The installers made from them are only read, never
// started, which is why a few bytes of text can serve as the stub.
class InstallerFile : public testing::Test {
  protected:
    // Packs one small file under the given name. The name matters to callers, because the builder
    // derives the program's name from the archive's stem when none is set.
    std::filesystem::path archive(const std::filesystem::path& name) {
        const auto input = dir / "input" / "a.txt";
        test::writeFile(input, std::string("hello"));
        WriteOptions options;
        options.codec = 0;
        const auto path = dir / name;
        create(path, {input}, options, {});
        return path;
    }
    std::filesystem::path stub() {
        const auto path = dir / "kiv-sfx-stub.exe";
        test::writeFile(path, std::string("MZ stand-in stub"));
        return path;
    }
    test::TempDir dir;
};

// Checks the agreement between builder and reader: what buildSfx() writes, readInstallerFile()
// must find again, including file names outside ASCII.
TEST_F(InstallerFile, BuiltSingleFileInstallerLocatesItsArchiveAndAssets) {
    SfxBuildOptions options;
    options.archive = archive(u8"게임.kiv");
    options.stub = stub();
    options.license = dir / u8"약관.txt";
    test::writeFile(options.license, std::string("terms"));
    options.backgrounds = {dir / u8"배경.png"};
    test::writeFile(options.backgrounds[0], std::string("png"));
    buildSfx(dir / "setup.exe", options, {});

    InstallerData data;
    ASSERT_TRUE(readInstallerFile(dir / "setup.exe", data));
    EXPECT_EQ(data.exePath, dir / "setup.exe");
    EXPECT_FALSE(data.isWebInstaller());
    // Checked before the byte comparison, which starts at the reported offset and runs for the
    // archive's full length. Together they show that the archive is embedded unchanged and that
    // its bounds are exact.
    EXPECT_EQ(data.archiveLength, std::filesystem::file_size(options.archive));
    const Bytes whole = test::readFile(dir / "setup.exe");
    const Bytes original = test::readFile(options.archive);
    EXPECT_TRUE(std::equal(original.begin(), original.end(),
                           whole.begin() + static_cast<std::ptrdiff_t>(data.archiveOffset)));
    EXPECT_EQ(data.config.name, L"게임");  // the archive's stem
    EXPECT_EQ(data.config.dir, L"%LOCALAPPDATA%\\게임");
    // The asset is known by its file name alone; the folder it was taken from at build time is not
    // kept. This same name is the key for readResource() below.
    EXPECT_EQ(data.config.license, "약관.txt");
    EXPECT_EQ(readResource(data, "약관.txt"), bytesOf("terms"));
    EXPECT_EQ(readResource(data, data.config.bg.at(0)), bytesOf("png"));
    // An unknown name gives empty bytes and no exception, so a caller has to treat an empty result
    // as an absent asset.
    EXPECT_TRUE(readResource(data, "missing.png").empty());
}

TEST_F(InstallerFile, WebInstallerNeedsItsAddress) {
    SfxBuildOptions options;
    options.stub = stub();
    options.url = "https://example.invalid/a.kiv";
    // Given in upper case here and expected in lower case below, after the trip through the file.
    options.sha256 = std::string(64, 'F');
    options.size = 77;
    buildSfx(dir / "web.exe", options, {});
    InstallerData data;
    ASSERT_TRUE(readInstallerFile(dir / "web.exe", data));
    EXPECT_TRUE(data.isWebInstaller());
    EXPECT_EQ(data.config.url, L"https://example.invalid/a.kiv");
    EXPECT_EQ(data.config.sha256, std::string(64, 'f'));
    EXPECT_EQ(data.config.size, 77u);

    // Crafted by hand, with readable metadata but neither an archive nor an address. Such an
    // installer has nothing to install from, so reading it must fail.
    test::PayloadImage noAddress;
    noAddress.stub = bytesOf("MZ");
    noAddress.metadata = "name=x\nchoosedir=1\n";
    test::writeFile(dir / "bare.exe", noAddress.bytes());
    EXPECT_FALSE(readInstallerFile(dir / "bare.exe", data));
}

TEST_F(InstallerFile, StubWithoutPayloadAndMissingFilesCannotInstall) {
    InstallerData data;
    // One case each for a file without a payload, a path that does not exist and an empty path.
    // All three must return false and not throw.
    EXPECT_FALSE(readInstallerFile(stub(), data));
    EXPECT_FALSE(readInstallerFile(dir / "missing.exe", data));
    EXPECT_FALSE(readInstallerFile({}, data));
    test::PayloadImage tooLong;
    // One byte more than 1 MiB (1048576 + 1). The image also carries an archive, so the refusal
    // cannot be put down to a missing source and has to come from the metadata.
    tooLong.metadata = std::string(1048577, 'x');
    tooLong.archive = bytesOf("KIV");
    test::writeFile(dir / "long.exe", tooLong.bytes());
    EXPECT_FALSE(readInstallerFile(dir / "long.exe", data));
}

TEST(InstallerText, ConversionsAndExpansion) {
    EXPECT_EQ(toWide(""), L"");
    EXPECT_EQ(toWide("키브렌"), L"키브렌");
    // An invalid byte becomes one replacement character, so the conversion gives a usable string
    // for any input.
    EXPECT_EQ(toWide("\xff"), L"\uFFFD");
    EXPECT_EQ(toUtf8(L"키브렌 x"), "키브렌 x");
    // A reference to a variable that is not set stays as written, percent signs included, and is
    // not replaced by nothing.
    EXPECT_EQ(expandEnvironment(L"%KIVREL_TEST_SURELY_UNSET%\\a"), L"%KIVREL_TEST_SURELY_UNSET%\\a");
    // A single percent sign opens no reference and passes through unchanged.
    EXPECT_EQ(expandEnvironment(L"100% sure"), L"100% sure");
    // Longer than any fixed buffer: the result is whole, not the unexpanded input.
    const std::wstring value(5000, L'v');
    setEnvironment("KIVREL_TEST_LONG_VALUE", value);
    // The expanded text has 5000 + 2 = 5002 characters, so the function has to size its result by
    // what the expansion needs.
    EXPECT_EQ(expandEnvironment(L"[%KIVREL_TEST_LONG_VALUE%]"), L"[" + value + L"]");
}

}  // namespace
}  // namespace kiv::stub
