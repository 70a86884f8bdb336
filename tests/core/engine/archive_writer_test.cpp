// Writing zip and 7z archives through the binding, checked with Debian's own 7z and unzip.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "any/engine_support.h"
#include "common/errors.h"
#include "common/paths.h"
#include "engine/archive_out_stream.h"
#include "engine/archive_writer.h"
#include "engine/com_object.h"
#include "engine/error.h"
#include "engine/update_callback.h"
#include "engine_presence.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "support/tree.h"
#include "tools.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace kiv::engine {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// A type of its own, unrelated to std::exception or KivError, so a test that expects StopHere
// proves that the callback's own exception came back through the engine with its type unchanged.
struct StopHere {};

// Gives each test a fresh source tree below "src": text, random bytes, a nested folder, an empty
// file and an empty folder. Archives and extraction folders go beside "src" in the same temporary
// directory, so adding "src" never picks up a test's own output.
class EngineArchiveWriter : public ::testing::Test {
  protected:
    void SetUp() override {
        // The macro is an ASSERT, so a missing engine ends SetUp here and GoogleTest skips the
        // test body instead of running it without a library.
        KIV_REQUIRE_ENGINE();
        test::writeFile(dir / "src" / "a.txt", test::textBytes(5000));
        // Random bytes hardly compress, so an archive of this file stays near 200000 bytes. The
        // tests that split or interrupt a write count on that much output.
        test::writeFile(dir / "src" / "docs" / "b.bin", test::randomBytes(200000));
        test::writeFile(dir / "src" / "docs" / "deep" / "c.txt", test::textBytes(30));
        test::writeFile(dir / "src" / "empty.txt", std::string());
        fs::create_directories(dir / "src" / "hollow");
    }

    const Library& library() const { return any::loadEngine(); }

    // Everything "7z l -slt" says, one block of "key = value" lines per item.
    std::string technicalListing(const fs::path& archive, const std::string& password = "-p") const {
        // The tool runs inside the temporary directory and gets the bare file name, so the archive
        // must lie directly in that directory.
        return test::toolOutput(dir.path(), {"7z", "l", "-slt", password, toUtf8Generic(archive.filename())});
    }

    test::TempDir dir;
};

struct FormatCase {
    const char* label;
    Format format;
    const char* file;
};
// The label names the trace and also the extraction folder, and the file name has to match the
// "../out.zip" and "../out.7z" that the tools are given.
const FormatCase kFormats[] = {{"zip", Format::Zip, "out.zip"}, {"7z", Format::SevenZip, "out.7z"}};

TEST_F(EngineArchiveWriter, WritesArchivesThatDebiansToolsTestAndExtract) {
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.label);
        ArchiveWriter writer(library(), c.format);
        writer.addDirectory(dir / "src" / "docs");
        writer.addFile(dir / "src" / "a.txt");
        writer.addFile(dir / "src" / "empty.txt", "renamed/empty.txt");
        // Without volumes the returned total is the size of the single output file, which the next
        // check compares with the disk.
        const std::uint64_t bytes = writer.compressTo(dir / c.file);
        EXPECT_EQ(bytes, fs::file_size(dir / c.file));
        test::runTool(dir.path(), {"7z", "t", c.file});

        // Each format extracts into its own folder, "x-zip" or "x-7z". With a shared one, files
        // left by the first round could hide what the second failed to extract.
        const fs::path out = dir / (std::string("x-") + c.label);
        fs::create_directories(out);
        if (c.format == Format::Zip) {
            test::runTool(out, {"unzip", "-q", "../out.zip"});
        } else {
            test::runTool(out, {"7z", "x", "-bd", "../out.7z"});
        }
        // A directory is stored under its own last name, a file under its file name or the name
        // given to addFile. "renamed" was never added as an item; it appears because extracting
        // "renamed/empty.txt" has to create it.
        EXPECT_EQ(test::listTree(out),
                  (std::set<std::string>{"a.txt", "docs", "docs/b.bin", "docs/deep", "docs/deep/c.txt",
                                         "renamed", "renamed/empty.txt"}));
        EXPECT_EQ(test::readFile(out / "docs" / "b.bin"), test::readFile(dir / "src" / "docs" / "b.bin"));
        EXPECT_EQ(test::readFile(out / "a.txt"), test::readFile(dir / "src" / "a.txt"));
    }
}

// Folders need items of their own here, since an empty folder has no file whose path could bring
// it back on extraction.
TEST_F(EngineArchiveWriter, StoresEmptyFoldersAndTheFolderItself) {
    ArchiveWriter writer(library(), Format::SevenZip);
    writer.addDirectory(dir / "src" / "hollow");
    // The last element of this path is ".", which is no usable item name, so the writer has to
    // find "docs" from the folder meant.
    writer.addDirectory(dir / "src" / "docs" / ".");  // names the folder it means
    // The five are "hollow", "docs", "docs/b.bin", "docs/deep" and "docs/deep/c.txt". A folder
    // comes before its contents, which is why index 1 is "docs".
    ASSERT_EQ(writer.newItems().size(), 5u);
    EXPECT_EQ(writer.newItems()[0].name, "hollow");
    EXPECT_TRUE(writer.newItems()[0].isDir);
    EXPECT_EQ(writer.newItems()[1].name, "docs");
    writer.compressTo(dir / "out.7z");
    const std::string listing = technicalListing(dir / "out.7z");
    EXPECT_NE(listing.find("Path = hollow\n"), std::string::npos) << listing;
    // The line break in the search text makes it match the folder's own line; without it "Path =
    // docs/deep/c.txt" would match as well.
    EXPECT_NE(listing.find("Path = docs/deep\n"), std::string::npos) << listing;
}

// "Attributes = ..." of each "Path = ..." in a technical listing.
std::map<std::string, std::string> attributesByPath(const std::string& listing) {
    // Remembers the latest path and files the next attributes under it, so it relies on "Path"
    // coming before "Attributes" within a block. A block without attributes adds no entry. The
    // offsets 7 and 13 are the lengths of the two prefixes.
    std::map<std::string, std::string> out;
    std::istringstream lines(listing);
    std::string path;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("Path = ")) {
            path = line.substr(7);
        } else if (line.starts_with("Attributes = ")) {
            out[path] = line.substr(13);
        }
    }
    return out;
}

struct AttributeCase {
    const char* name;   // below the folder "tools"
    const char* shown;  // what the listing's attributes end with (POSIX) or contain (Windows)
};

// Without them unzip makes every file of a zip mode 0, unreadable even by its owner.
TEST_F(EngineArchiveWriter, ItemsKeepTheirAttributes) {
    const fs::path tools = dir / "tools";
#ifdef _WIN32
    // Names that begin with a dot are hidden under Wine as well.
    const AttributeCase cases[] = {{"plain.txt", "A"}, {"readonly.txt", "R"}, {".hidden.txt", "H"}};
    for (const AttributeCase& c : cases) {
        test::writeFile(tools / c.name, std::string("x"));
    }
    // The call returns zero on failure. It comes after the files are written, because a read-only
    // file could not be opened for writing.
    ASSERT_NE(SetFileAttributesW((tools / "readonly.txt").c_str(), FILE_ATTRIBUTE_READONLY), 0);
    ASSERT_NE(SetFileAttributesW((tools / ".hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN), 0);
    const AttributeCase folder{"", "D"};
#else
    const AttributeCase cases[] = {
        {"run.sh", "-rwxr-xr-x"}, {"private.txt", "-rw-------"}, {"readonly.txt", "-r--r--r--"}};
    // Matched to the cases by index, so both arrays must keep the same order and length.
    const fs::perms modes[] = {fs::perms(0755), fs::perms(0600), fs::perms(0444)};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        test::writeFile(tools / cases[i].name, std::string("x"));
        // Setting the mode explicitly after writing makes it independent of the umask, and lets
        // the 0444 file be written first.
        fs::permissions(tools / cases[i].name, modes[i]);
    }
    // 0750 differs from the usual 0755 of a new folder, so the listing can only show it if the
    // writer read the real mode.
    fs::permissions(tools, fs::perms(0750));
    const AttributeCase folder{"", "drwxr-x---"};
#endif
    // On POSIX the tool may print letters of its own before the Unix mode, so only the end is
    // compared. On Windows several letters can stand together, so the expected one may be
    // anywhere.
    const auto shows = [](const std::string& attributes, const char* expected) {
#ifdef _WIN32
        return attributes.find(expected) != std::string::npos;
#else
        return attributes.ends_with(expected);
#endif
    };
    for (const FormatCase& f : kFormats) {
        SCOPED_TRACE(f.label);
        ArchiveWriter writer(library(), f.format);
        writer.addDirectory(tools);
        writer.compressTo(dir / f.file);
        const std::map<std::string, std::string> attributes =
            attributesByPath(technicalListing(dir / f.file));
        // at() throws when the item is missing from the listing, which fails the test rather than
        // comparing an empty string.
        EXPECT_PRED2(shows, attributes.at("tools"), folder.shown);
        for (const AttributeCase& c : cases) {
            EXPECT_PRED2(shows, attributes.at(std::string("tools/") + c.name), c.shown) << c.name;
        }
    }
#ifdef _WIN32
    SetFileAttributesW((tools / "readonly.txt").c_str(), FILE_ATTRIBUTE_NORMAL);  // so that it can go
#endif
}

TEST_F(EngineArchiveWriter, LevelNoneStoresTheData) {
    struct LevelCase {
        Format format;
        const char* file;
        CompressionLevel level;
        const char* method;
    };
    // Each case writes to its own file, because a writer refuses an existing output unless told to
    // overwrite.
    const LevelCase cases[] = {
        {Format::Zip, "s.zip", CompressionLevel::None, "Method = Store"},
        {Format::SevenZip, "s.7z", CompressionLevel::None, "Method = Copy"},
        {Format::Zip, "d.zip", CompressionLevel::Normal, "Method = Deflate"},
        {Format::SevenZip, "d.7z", CompressionLevel::Ultra, "Method = LZMA2"},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.file);
        ArchiveWriter writer(library(), c.format);
        writer.setCompressionLevel(c.level);
        writer.addFile(dir / "src" / "a.txt");
        writer.compressTo(dir / c.file);
        // Searching for the beginning of the method leaves room for parameters that 7z prints
        // after it, such as a dictionary size behind "LZMA2:".
        EXPECT_NE(technicalListing(dir / c.file).find(c.method), std::string::npos);
    }
}

TEST_F(EngineArchiveWriter, EncryptedHeadersHideTheNames) {
    ArchiveWriter writer(library(), Format::SevenZip);
    // The second argument asks for encrypted headers, so that listing the names already needs the
    // password.
    writer.setPassword("Secret1", true);
    writer.addDirectory(dir / "src" / "docs");
    writer.compressTo(dir / "h.7z");
    // tryTool hands back status and output instead of failing the test, since failure is the
    // expected result here.
    const test::ToolResult wrong = test::tryTool(dir.path(), {"7z", "l", "-pWrong", "h.7z"});
    EXPECT_NE(wrong.status, 0);
    // "deep" is part of a stored path and not of the archive's name or the command, so finding it
    // would mean that a name leaked.
    EXPECT_EQ(wrong.output.find("deep"), std::string::npos) << wrong.output;
    EXPECT_NE(technicalListing(dir / "h.7z", "-pSecret1").find("Path = docs/deep/c.txt"), std::string::npos);
    test::runTool(dir.path(), {"7z", "t", "-pSecret1", "h.7z"});

    // Without header encryption the names stay readable and only the data needs the password.
    ArchiveWriter open(library(), Format::SevenZip);
    open.setPassword("Secret1");
    open.addDirectory(dir / "src" / "docs");
    open.compressTo(dir / "o.7z");
    const std::string listing = technicalListing(dir / "o.7z");
    EXPECT_NE(listing.find("Path = docs/deep/c.txt"), std::string::npos);
    // The same listing, made without the password, shows both the path and the mark that the data
    // is encrypted.
    EXPECT_NE(listing.find("Encrypted = +"), std::string::npos);
}

TEST_F(EngineArchiveWriter, AZipPasswordIsOneThatUnzipKnows) {
    ArchiveWriter writer(library(), Format::Zip);
    writer.setPassword("Secret1");
    writer.addFile(dir / "src" / "a.txt");
    writer.compressTo(dir / "p.zip");
    fs::create_directories(dir / "x");
    // Tried first with a wrong password, so that the success below is due to the password and not
    // to data stored in the clear.
    EXPECT_NE(test::tryTool(dir / "x", {"unzip", "-q", "-P", "Wrong", "../p.zip"}).status, 0);
    // "-o" keeps unzip from asking about a file that the failed attempt may have left behind.
    test::runTool(dir / "x", {"unzip", "-q", "-o", "-P", "Secret1", "../p.zip"});
    EXPECT_EQ(test::readFile(dir / "x" / "a.txt"), test::readFile(dir / "src" / "a.txt"));
}

TEST_F(EngineArchiveWriter, VolumesStayWithinTheLimitAndFormOneSet) {
    // With b.bin this makes 500000 bytes that hardly compress, so volumes of 100000 bytes must
    // number at least five, which is the bound checked below.
    test::writeFile(dir / "src" / "docs" / "more.bin", test::randomBytes(300000, 7));
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.label);
        ArchiveWriter writer(library(), c.format);
        writer.setVolumeSize(100000);
        writer.addDirectory(dir / "src" / "docs");
        const std::uint64_t bytes = writer.compressTo(dir / c.file);
        std::uint64_t sum = 0;
        int volumes = 0;
        // Counts ".001", ".002" and so on up to the first gap. The fixed ".00" suits one-digit
        // numbers, which is enough for about half a million bytes in volumes of 100000.
        for (int n = 1; fs::exists(dir / (std::string(c.file) + ".00" + std::to_string(n))); ++n) {
            const std::uint64_t size = fs::file_size(dir / (std::string(c.file) + ".00" + std::to_string(n)));
            EXPECT_LE(size, 100000u);
            sum += size;
            ++volumes;
        }
        EXPECT_GE(volumes, 5);
        // With volumes the return value is the total over the whole set, not the size of the last
        // or first part.
        EXPECT_EQ(bytes, sum);
        // A split archive exists only under its numbered names; the plain name must not appear
        // beside them.
        EXPECT_FALSE(fs::exists(dir / c.file));
        test::runTool(dir.path(), {"7z", "t", std::string(c.file) + ".001"});
    }
}

TEST_F(EngineArchiveWriter, AnExistingOutputIsReplacedOrRefusedAsAsked) {
    test::writeFile(dir / "out.zip", std::string("not an archive"));
    ArchiveWriter refusing(library(), Format::Zip);
    refusing.addFile(dir / "src" / "a.txt");
    // No overwrite mode is set, so this also pins down that refusing is the default.
    EXPECT_THROW(refusing.compressTo(dir / "out.zip"), KivError);
    // 14 is the length of "not an archive": the refused write has not truncated or replaced the
    // file.
    EXPECT_EQ(test::readFile(dir / "out.zip").size(), 14u);

    ArchiveWriter replacing(library(), Format::Zip);
    replacing.setOverwriteMode(OverwriteMode::Overwrite);
    replacing.addFile(dir / "src" / "a.txt");
    replacing.compressTo(dir / "out.zip");
    test::runTool(dir.path(), {"7z", "t", "out.zip"});
}

TEST_F(EngineArchiveWriter, AStoppedWriteLeavesNothingAndTheOldOutputAsItWas) {
    test::writeFile(dir / "out.7z", std::string("the old archive"));
    // Taken with the old output in place, so comparing the whole tree afterwards reveals leftover
    // temporary files and volumes as well as a lost output.
    const std::set<std::string> before = test::listTree(dir.path());
    // Covers a write that is not split and one that is: the random 200000 bytes would need several
    // volumes of 50000.
    for (const std::uint64_t volumeSize : {std::uint64_t{0}, std::uint64_t{50000}}) {
        for (const bool throws : {true, false}) {
            SCOPED_TRACE(std::to_string(volumeSize) + (throws ? " throws" : " answers false"));
            ArchiveWriter writer(library(), Format::SevenZip);
            // Without this the existing output would be refused at the start, and the progress
            // callback would not get to stop anything.
            writer.setOverwriteMode(OverwriteMode::Overwrite);
            writer.setVolumeSize(volumeSize);
            writer.addDirectory(dir / "src");
            if (throws) {
                // A callback can stop the write in two ways. An exception comes out of compressTo
                // as it was thrown, while an answer of false becomes an Error saying "operation
                // aborted".
                writer.setProgressCallback([](std::uint64_t) -> bool { throw StopHere{}; });
                EXPECT_THROW(writer.compressTo(dir / "out.7z"), StopHere);
            } else {
                writer.setProgressCallback([](std::uint64_t) { return false; });
                try {
                    writer.compressTo(dir / "out.7z");
                    ADD_FAILURE() << "the write went on";
                } catch (const Error& error) {
                    EXPECT_STREQ(error.what(), "operation aborted");
                }
            }
            EXPECT_EQ(test::listTree(dir.path()), before);
            // 15 is the length of "the old archive". The tree comparison sees only names, so this
            // check tells the old file from a new one under the same name.
            EXPECT_EQ(test::readFile(dir / "out.7z").size(), 15u);
        }
    }
}

// An engine handler that reports progress once and then claims success whatever it was told.
class HeedlessArchive final : public ComObject<HeedlessArchive, IOutArchive> {
  public:
    // Drops the result of SetCompleted, which is how a stop is told to the engine, and returns
    // success. The stop can then only be noticed from what the callback recorded.
    HRESULT UpdateItems(ISequentialOutStream*, std::uint32_t,
                        IArchiveUpdateCallback* callback) noexcept override {
        const std::uint64_t done = 1;
        callback->SetCompleted(&done);
        return kOk;
    }
    HRESULT GetFileTimeType(std::uint32_t*) noexcept override { return kNotImplemented; }

  private:
    // The destructor is private and only the base may call it, so the object can end through its
    // last Release but not through a plain delete or as a local variable.
    friend ComObject;
    ~HeedlessArchive() = default;
};

TEST_F(EngineArchiveWriter, AStopIsAStopEvenWhenTheEngineGoesOn) {
    ArchiveWriter handler(library(), Format::Zip);
    handler.setProgressCallback([](std::uint64_t) { return false; });
    // One slot shared by the callback, the stream and runUpdate, so that an error noted on either
    // side is still there once the engine has returned.
    auto errors = std::make_shared<FirstError>();
    const auto callback = makeCom<UpdateCallback>(handler, std::vector<UpdateItem>{}, nullptr, errors);
    const auto stream = makeCom<ArchiveOutStream>(dir / "out.zip", 0, errors);
    const auto archive = makeCom<HeedlessArchive>();
    try {
        // The archive reports kOk, yet runUpdate must throw, because a stopped write reported as
        // done would leave an incomplete archive looking finished.
        runUpdate(*archive, *stream, *callback, *errors);
        ADD_FAILURE() << "reported as done";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "operation aborted");
    }
    // The test calls runUpdate directly instead of compressTo, so it has to discard the unfinished
    // output itself.
    stream->discard();
}

TEST_F(EngineArchiveWriter, InputsThatCannotBeStoredAreRefusedBeforeWriting) {
    ArchiveWriter writer(library(), Format::Zip);
    EXPECT_THROW(writer.addFile(dir / "missing.txt"), KivError);
    // addFile takes files only; a folder has to go through addDirectory.
    EXPECT_THROW(writer.addFile(dir / "src" / "docs"), KivError);
    // A given name that climbs out with ".." is refused when the item is added, so it cannot reach
    // an archive and be extracted outside the destination.
    EXPECT_THROW(writer.addFile(dir / "src" / "a.txt", "../a.txt"), KivError);
    // Auto names no concrete format to write, so the constructor already throws.
    EXPECT_THROW(ArchiveWriter(library(), Format::Auto), Error);
    // A refused call leaves no half-added item behind, so the writer's list is as empty as before
    // the three attempts.
    EXPECT_TRUE(writer.newItems().empty());
}

}  // namespace
}  // namespace kiv::engine
