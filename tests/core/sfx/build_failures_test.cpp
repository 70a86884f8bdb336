// Builds that must not happen: each refusal with its message, and proof that neither an older output
// nor an input was touched and no temporary file stayed behind.
#include <gtest/gtest.h>

#include <functional>

#include "builder_fixture.h"
#include "common/errors.h"
#include "common/paths.h"
#include "support/resource_limit.h"
#include "test_names.h"

namespace kiv {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::bytesOf;

// Gives buildSfx input it must refuse, or breaks off its work, and checks the error together with
// the state of the files afterwards. Each parameterised case turns valid web-installer options
// into bad ones and returns the message it expects, because many messages hold a path in the
// running test's own folder. BuildAcceptance shows settings that the same rules let through,
// OutputIsAnInput aims the output at each input, and BuildInterrupted covers a cancel, a missing
// output folder and a failing write.
std::string pathText(const fs::path& path) {
    return toUtf8Generic(path);
}

// The label identifies the case in test output. configure is called once the test's folder exists,
// so it may also create the input files it needs.
struct FailureCase {
    const char* label;
    // Adjusts web-installer options inside the folder; returns the expected message.
    std::function<std::string(SfxBuildOptions&, const test::TempDir&)> configure;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FailureCase; without it a failing case would be shown as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.label;
}

class BuildRefusal : public test::BuilderTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(BuildRefusal, LeavesOutputAndFolderAsTheyWere) {
    SfxBuildOptions options = webOptions();
    // configure comes before the older output is written and the names are recorded, so the files
    // it creates belong to the "before" state and are not taken for leftovers.
    const std::string expected = GetParam().configure(options, dir);
    test::writeFile(dir / "setup.exe", std::string("older installer"));
    const auto before = folderNames();
    try {
        buildSfx(dir / "setup.exe", options, {});
        // FAIL() returns from the test, so the checks after the catch block run only when the
        // build was refused.
        FAIL() << "built";
    } catch (const KivError& e) {
        EXPECT_EQ(std::string(e.what()), expected);
    }
    EXPECT_EQ(test::readFile(dir / "setup.exe"), bytesOf("older installer"));
    // Equal lists of names mean that no temporary file is left beside the output.
    EXPECT_EQ(folderNames(), before);
}

std::string notKiv(SfxBuildOptions& o, const test::TempDir& d, const Bytes& content) {
    o.archive = d / "bad.kiv";
    test::writeFile(o.archive, content);
    return "not a .kiv archive: " + pathText(o.archive);
}

// The message does not repeat the digest, so one text serves wrong lengths and wrong letters
// alike.
std::string badDigest(SfxBuildOptions& o, std::string digest) {
    o.sha256 = std::move(digest);
    return "sha256 must be 64 hexadecimal digits";
}

std::string badFolder(SfxBuildOptions& o, std::string folder) {
    o.dir = std::move(folder);
    // Read from o.dir, because folder has already been moved from.
    return "default install folder must be absolute or start with an environment variable: " + o.dir;
}

// role selects the member to set, which lets one helper serve both run and shortcut; comparing it
// with &SfxBuildOptions::run then picks the word that begins the message.
std::string outsideFolder(SfxBuildOptions& o, std::string SfxBuildOptions::*role, std::string target) {
    o.*role = std::move(target);
    return std::string(role == &SfxBuildOptions::run ? "run" : "shortcut") +
           " target must be a relative path inside the install folder: " + o.*role;
}

// A single-file installer whose archive holds bin/game.exe and readme.txt.
std::string notInArchive(SfxBuildOptions& o, const test::TempDir& d, std::string SfxBuildOptions::*role,
                         std::string target) {
    // Targets are looked up in the archive's list of files, so a real archive is needed here,
    // unlike in outsideFolder(), where the form of the path is enough for a refusal.
    o.archive = test::makeTreeArchive(d, "app.kiv",
                                      {{"bin/game.exe", bytesOf("exe")}, {"readme.txt", bytesOf("hi")}});
    o.*role = std::move(target);
    // The message repeats the target as it was given: "bin\other.exe" keeps its backslash although
    // the archive's names use a slash.
    return std::string(role == &SfxBuildOptions::run ? "run" : "shortcut") +
           " target is not a file of the archive: " + o.*role;
}

// Relies on webOptions() setting no sha256; with a digest, a plain http address is accepted.
std::string plainAddress(SfxBuildOptions& o, std::string url) {
    o.url = std::move(url);
    return "web installer without sha256 requires an https download URL";
}

// Cases leave the remaining options valid, since a second fault could be reported in place of the
// one under test. The lambdas take auto& parameters and are converted to the std::function in
// FailureCase, so each must return something that converts to std::string.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildRefusal,
    testing::Values(
        FailureCase{"archive of three bytes", [](auto& o, auto& d) { return notKiv(o, d, bytesOf("KIV")); }},
        FailureCase{
            "archive with other magic",
            [](auto& o, auto& d) { return notKiv(o, d, bytesOf("PK\x03\x04" + std::string(100, 'z'))); }},
        FailureCase{
            "archive with magic but no whole header",
            [](auto& o, auto& d) { return notKiv(o, d, bytesOf("KIV\x01" + std::string(20, '\0'))); }},
        FailureCase{"first volume of a split archive",
                    [](auto& o, auto& d) {
                        WriteOptions split;
                        // Random bytes hardly compress, so 150000 of them need at least three
                        // volumes of 65536 bytes, and the file ending in .001 used below exists.
                        split.volumeSize = 65536;
                        test::makeArchive(d, "split.kiv", test::randomBytes(150000), split);
                        o.archive = d / "split.kiv.001";
                        return "split archive cannot be embedded in an installer: " + pathText(o.archive);
                    }},
        FailureCase{"encrypted archive",
                    [](auto& o, auto& d) {
                        WriteOptions sealed;
                        sealed.password = "비밀";
                        o.archive = test::makeArchive(d, "sealed.kiv", bytesOf("secret"), sealed);
                        return "encrypted archive cannot be embedded in an installer: " + pathText(o.archive);
                    }},
        FailureCase{"web installer without address",
                    [](auto& o, auto&) {
                        // webOptions() comes with an address, so it has to be taken away for this
                        // case.
                        o.url.clear();
                        return std::string("web installer requires a download URL");
                    }},
        FailureCase{"missing stub",
                    [](auto& o, auto& d) {
                        // pathFromUtf8() is needed for the Korean name: on Windows a path made
                        // from a narrow string is read in the system's code page, not as UTF-8.
                        o.stub = d / pathFromUtf8("없는 stub.exe");
                        return "SFX stub not found: " + pathText(o.stub);
                    }},
        FailureCase{"stub that is a folder",
                    [](auto& o, auto& d) {
                        // The folder does exist, so a mere test for existence would let it
                        // through; the message is the same as for a stub that is missing.
                        o.stub = d.path();
                        return "SFX stub not found: " + pathText(o.stub);
                    }},
        FailureCase{"missing hashOf",
                    [](auto& o, auto& d) {
                        // The digest is computed from this file's content, so a missing file is
                        // reported as one that cannot be opened, not as a missing asset.
                        o.hashOf = d / "missing.kiv";
                        return "cannot open: " + pathText(o.hashOf);
                    }},
        FailureCase{"missing background",
                    [](auto& o, auto& d) {
                        o.backgrounds = {d / pathFromUtf8("배경.png")};
                        return "asset file not found: " + pathText(d / pathFromUtf8("배경.png"));
                    }},
        FailureCase{"video that is a folder",
                    [](auto& o, auto& d) {
                        // The folder is made under the very name given as the video, so that the
                        // path exists and only its kind is wrong.
                        fs::create_directory(d / "clip.mp4");
                        o.bgVideo = d / "clip.mp4";
                        return "asset file not found: " + pathText(o.bgVideo);
                    }},
        FailureCase{"relative default folder", [](auto& o, auto&) { return badFolder(o, "Apps\\Rel"); }},
        FailureCase{"root-relative default folder", [](auto& o, auto&) { return badFolder(o, "\\Apps"); }},
        FailureCase{"drive-relative default folder", [](auto& o, auto&) { return badFolder(o, "C:Apps"); }},
        FailureCase{"default folder with an empty reference", [](auto& o, auto&) { return badFolder(o, "%%\\App"); }},
        FailureCase{"default folder with an unclosed reference",
                    [](auto& o, auto&) { return badFolder(o, "%LOCALAPPDATA\\App"); }},
        FailureCase{"absolute run target",
                    [](auto& o, auto&) { return outsideFolder(o, &SfxBuildOptions::run, "C:\\Windows\\notepad.exe"); }},
        FailureCase{"run target above the folder",
                    [](auto& o, auto&) { return outsideFolder(o, &SfxBuildOptions::run, "..\\evil.exe"); }},
        FailureCase{"run target that climbs out on the way",
                    [](auto& o, auto&) { return outsideFolder(o, &SfxBuildOptions::run, "bin/../../evil.exe"); }},
        FailureCase{"run target with a quote",
                    [](auto& o, auto&) { return outsideFolder(o, &SfxBuildOptions::run, "a\" b.exe"); }},
        FailureCase{"root-relative shortcut target",
                    [](auto& o, auto&) { return outsideFolder(o, &SfxBuildOptions::shortcut, "\\app.exe"); }},
        FailureCase{"drive-relative shortcut target",
                    [](auto& o, auto&) { return outsideFolder(o, &SfxBuildOptions::shortcut, "C:app.exe"); }},
        FailureCase{"shortcut target naming a folder",
                    [](auto& o, auto&) { return outsideFolder(o, &SfxBuildOptions::shortcut, "bin\\"); }},
        FailureCase{"run target missing from the archive",
                    [](auto& o, auto& d) { return notInArchive(o, d, &SfxBuildOptions::run, "game.exe"); }},
        FailureCase{"shortcut target that is a folder of the archive",
                    [](auto& o, auto& d) { return notInArchive(o, d, &SfxBuildOptions::shortcut, "bin"); }},
        FailureCase{"shortcut target missing while run is there",
                    [](auto& o, auto& d) {
                        // run names a file that is in the archive, so the refusal can only come
                        // from shortcut.
                        o.run = "bin\\game.exe";
                        return notInArchive(o, d, &SfxBuildOptions::shortcut, "bin\\other.exe");
                    }},
        FailureCase{"digest too short", [](auto& o, auto&) { return badDigest(o, "abc"); }},
        FailureCase{"digest of 63 digits", [](auto& o, auto&) { return badDigest(o, std::string(63, '0')); }},
        FailureCase{"digest of 65 digits", [](auto& o, auto&) { return badDigest(o, std::string(65, '0')); }},
        FailureCase{"digest with a non-hex letter",
                    [](auto& o, auto&) { return badDigest(o, std::string(63, '0') + "g"); }},
        FailureCase{"http without digest", [](auto& o, auto&) { return plainAddress(o, "http://h/a.kiv"); }},
        FailureCase{"file address without digest",
                    [](auto& o, auto&) { return plainAddress(o, "file:///c:/a.kiv"); }},
        FailureCase{"https without slashes", [](auto& o, auto&) { return plainAddress(o, "https:h/a.kiv"); }},
        FailureCase{"line feed in the name",
                    [](auto& o, auto&) {
                        // Metadata consists of key=value lines, so this name would end its own
                        // line early and add a second one that sets run.
                        o.name = "app\nrun=evil.exe";
                        return std::string("line feed in installer setting: name");
                    }},
        FailureCase{"line feed in the setup command",
                    [](auto& o, auto&) {
                        // A line feed at the very end is refused too, although no text follows it.
                        o.setup = "setup.exe\n";
                        return std::string("line feed in installer setting: setup");
                    }},
        FailureCase{"semicolon in a background name",
                    [](auto& o, auto& d) {
                        // The bg line joins names with ';', so this one would read back as "a" and
                        // "b.png". The file is written first because a missing one would be
                        // refused with another message. The expected text holds the bare name, not
                        // the path.
                        test::writeFile(d / "a;b.png", std::string("x"));
                        o.backgrounds = {d / "a;b.png"};
                        return std::string("background image name holds ';': a;b.png");
                    }},
        FailureCase{"metadata one byte over 1 MiB",
                    [](auto& o, auto&) {
                        // Everything the builder writes after the name. With the address from
                        // webOptions(), which has 31 characters, this is 49 bytes long.
                        const std::string rest = "\nchoosedir=1\nurl=" + o.url + "\n";
                        // The 5 stands for "name=". The name gets 1048576 - 5 - 49 + 1 = 1048523
                        // letters, which makes the metadata 5 + 1048523 + 49 = 1048577 bytes, one
                        // above the limit.
                        o.name = std::string(1048576 - 5 - rest.size() + 1, 'n');
                        return std::string("installer metadata exceeds 1 MiB");
                    }}),
    test::LabelName());

class BuildAcceptance : public test::BuilderTest {};

TEST_F(BuildAcceptance, FoldersTheInstallerCanUse) {
    // Counterparts of the badFolder() cases: no folder at all, a drive with its separator in
    // either style, a network share, and paths that begin with one or two closed variable
    // references.
    for (const char* folder : {"", "C:\\Apps\\Rel", "d:/apps", "\\\\server\\share\\App",
                               "%LOCALAPPDATA%\\App", "%HOMEDRIVE%%HOMEPATH%\\App", "%ProgramFiles%"}) {
        SfxBuildOptions options = webOptions();
        options.dir = folder;
        EXPECT_NO_THROW(buildSfx(dir / "setup.exe", options, {})) << folder;
    }
}

TEST_F(BuildAcceptance, TargetsThatAreFilesOfTheArchive) {
    SfxBuildOptions single;
    single.archive = test::makeTreeArchive(dir, "app.kiv",
                                           {{"bin/Game.exe", bytesOf("exe")}, {"readme.txt", bytesOf("hi")}});
    single.stub = stubPath();
    // Windows takes either separator and compares names without regard to case.
    for (const char* target : {"bin\\Game.exe", "bin/game.exe", "BIN\\GAME.EXE", "readme.txt"}) {
        // Both roles get the same target, so each spelling goes through the check for run and the
        // check for shortcut in a single build.
        single.run = target;
        single.shortcut = target;
        EXPECT_NO_THROW(buildSfx(dir / "setup.exe", single, {})) << target;
    }
    // A web installer's archive is not at hand: any name of the right form is taken.
    SfxBuildOptions web = webOptions();
    web.run = "bin\\not-checked.exe";
    web.shortcut = "tools/other.exe";
    EXPECT_NO_THROW(buildSfx(dir / "web.exe", web, {}));
}

TEST_F(BuildAcceptance, HttpsInAnyCaseNeedsNoDigest) {
    // URL schemes do not depend on case, so each of these must count as https; webOptions() leaves
    // the digest out, which makes the scheme decide.
    for (const char* url : {"https://h/a.kiv", "HTTPS://h/a.kiv", "HtTpS://h/a.kiv"}) {
        SfxBuildOptions options = webOptions();
        options.url = url;
        EXPECT_NO_THROW(buildSfx(dir / "setup.exe", options, {})) << url;
    }
}

// An output that names an input under any spelling would replace that input.
class OutputIsAnInput : public test::BuilderTest {
  protected:
    // The input's bytes are read before the build and compared after it, because a refusal that
    // came once the output had been opened for writing could carry the right message and still
    // have emptied the file. The message is expected to name the output as the caller spelled it,
    // not the input it collides with.
    void expectRefused(const fs::path& output, const SfxBuildOptions& options, const fs::path& input) {
        const Bytes before = test::readFile(input);
        try {
            buildSfx(output, options, {});
            FAIL() << "built over " << pathText(input);
        } catch (const KivError& e) {
            EXPECT_EQ(std::string(e.what()), "output is one of the input files: " + pathText(output));
        }
        EXPECT_EQ(test::readFile(input), before);
    }
};

TEST_F(OutputIsAnInput, EveryInputIsProtected) {
    const auto archive = makeArchive("app.kiv", bytesOf("content"));
    test::writeFile(dir / "bg.png", std::string("image"));
    test::writeFile(dir / "clip.mp4", std::string("video"));
    test::writeFile(dir / "license.txt", std::string("licence"));
    SfxBuildOptions single;
    single.archive = archive;
    single.stub = stubPath();
    single.backgrounds = {dir / "bg.png"};
    single.bgVideo = dir / "clip.mp4";
    single.license = dir / "license.txt";
    // The options stay the same in every pass and only the output moves, so each role in them,
    // stub and licence included, is tried as the target once.
    for (const auto& input : {stubPath(), archive, dir / "bg.png", dir / "clip.mp4", dir / "license.txt"}) {
        expectRefused(input, single, input);
    }
    // The folder must exist, because POSIX systems resolve "sub/.." only through a real directory.
    fs::create_directory(dir / "sub");
    // This leads back to the stub under a different text, so comparing the paths as strings would
    // miss it.
    expectRefused(dir / "sub" / ".." / "kiv-sfx-stub.exe", single, stubPath());

    SfxBuildOptions web = webOptions();
    // A web installer only reads this file for its digest and size and does not embed it, yet
    // writing over it would destroy it just the same.
    web.hashOf = archive;
    expectRefused(archive, web, archive);
}

TEST_F(OutputIsAnInput, AHardLinkIsTheSameFile) {
    std::error_code error;
    // A hard link is a full name of its own, with nothing in the path to resolve, so only the
    // identity of the file shows that both names mean the stub.
    fs::create_hard_link(stubPath(), dir / "link.exe", error);
    if (error) {
        GTEST_SKIP() << "no hard links here: " << error.message();
    }
    expectRefused(dir / "link.exe", webOptions(), stubPath());
}

class BuildInterrupted : public test::BuilderTest {};

TEST_F(BuildInterrupted, ACancelPassesThroughAndLeavesTheOlderOutput) {
    SfxBuildOptions options;
    options.archive = makeArchive("app.kiv", test::randomBytes(1000));
    options.stub = stubPath();
    test::writeFile(dir / "setup.exe", std::string("older installer"));
    const auto before = folderNames();
    // An archive this small is reported in a single progress call, made when all of it has been
    // counted. Throwing there shows that a cancel still takes effect at the end of the copy and
    // reaches the caller as Canceled.
    EXPECT_THROW(buildSfx(dir / "setup.exe", options, [](std::uint64_t, std::uint64_t) { throw Canceled(); }),
                 Canceled);
    EXPECT_EQ(test::readFile(dir / "setup.exe"), bytesOf("older installer"));
    EXPECT_EQ(folderNames(), before);
}

TEST_F(BuildInterrupted, AMissingOutputFolderCannotBeOpened) {
    const auto output = dir / "missing" / "setup.exe";
    try {
        buildSfx(output, webOptions(), {});
        FAIL() << "built";
    } catch (const KivError& e) {
        EXPECT_EQ(std::string(e.what()), "cannot open output: " + pathText(output));
    }
    // The builder must not create the missing parent folder on its way to the error.
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST_F(BuildInterrupted, AFullDiskIsReportedAndLeavesNothing) {
#ifdef _WIN32
    GTEST_SKIP() << "provoked through the POSIX file size limit";
#else
    SfxBuildOptions single;
    single.archive = makeArchive("app.kiv", test::randomBytes(200000));
    single.stub = stubPath();
    // The two builds are expected to fail with different texts: the one that embeds an archive
    // adds the hint about the disk, the web installer does not.
    const std::pair<SfxBuildOptions, const char*> cases[] = {{single, "write failed (disk full?)"},
                                                             {webOptions(), "write failed"}};
    for (const auto& [options, message] : cases) {
        // No setup.exe exists at this point, so equal names afterwards also mean that no partial
        // output was left.
        const auto before = folderNames();
        // Remains empty if the build succeeds, which then fails the comparison with the message.
        std::string error;
        {
            // Caps the size of any file the process writes, which stands in for a full disk. The
            // cap must lie below the size of both installers, or nothing would fail. The inner
            // block limits the object's lifetime to the build, so the checks run after it is gone.
            const test::ResourceLimit limit(RLIMIT_FSIZE, 3000);
            try {
                buildSfx(dir / "setup.exe", options, {});
            } catch (const KivError& e) {
                error = e.what();
            }
        }
        EXPECT_EQ(error, message);
        EXPECT_EQ(folderNames(), before);
    }
#endif
}

}  // namespace
}  // namespace kiv
