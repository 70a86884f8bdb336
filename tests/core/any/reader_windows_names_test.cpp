// Names that Windows cannot hold as ordinary files (devices, streams, forbidden characters, a
// trailing dot or space), in every reader: refused there before anything is written for them,
// extracted as they are elsewhere.
#include <gtest/gtest.h>

#include <string>

#include "any/reader.h"
#include "common/errors.h"
#include "common/paths.h"
#include "engine_presence.h"
#include "fixture_writers.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "support/tree.h"
#include "tests/core/kiv/archive_image.h"
#include "tools.h"

namespace kiv::any {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

#ifdef _WIN32
// Fixed when the test is built, so a Windows build run under Wine expects the refusals too.
constexpr bool kOnWindows = true;
#else
constexpr bool kOnWindows = false;
#endif

// Device names are reserved in either case, with an extension and inside folders, hence CON.txt,
// lpt9.log and docs/aux.tar.gz. In "dir./f" it is the folder, not the file, that ends in a dot.
const char* const kNames[] = {
    "NUL",  "CON.txt", "docs/aux.tar.gz", "notes.txt:hidden", "COM1", "lpt9.log", "a<b>", "what?",
    "dot.", "space ",  "dir./f"};

const Bytes kContent = {'x', 'y', 'z'};

// A folder "first" and then the file name, in the format of archive's extension.
Bytes archiveOf(const std::string& kind, const std::string& name) {
    if (kind == "zip") {
        return test::zipArchive({{"first/", {}}, {name, kContent}});
    }
    if (kind == "alz") {
        return test::alzArchive({{"first", {}, true}, {name, kContent}});
    }
    // Any other kind gets the kiv format. The file is the whole of the only block, so one hash
    // serves both, and each 3 is the length of kContent and must change with it.
    test::ArchiveImage image;
    image.blockData = kContent;
    const std::uint64_t hash = xxh3(image.blockData);
    image.rawDirectory = test::DirectoryBytes()
                             .blockCount(1)
                             .block({0, 3, 3, hash})
                             .entryCount(2)
                             .entry("first", true, 0, 0, 0, 0)
                             .entry(name, false, 3, 0, 0, hash)
                             .bytes;
    return image.build();
}

class ReaderWindowsNames : public ::testing::TestWithParam<const char*> {};

TEST_P(ReaderWindowsNames, RefusedOnWindowsOnly) {
    const std::string kind = GetParam();
    // Only the zip case needs the engine; the other two run without it.
    if (kind == "zip") {
        KIV_REQUIRE_ENGINE();
    }
    test::TempDir dir;
    for (const std::string name : kNames) {
        const fs::path archive = dir / ("a." + kind);
        test::writeFile(archive, archiveOf(kind, name));
        // Built outside the try block: such an archive must open on Windows as well, and only
        // extraction may refuse it.
        Reader reader(archive, "", 0);
        // One reader serves both passes, so a refusal in the first must leave it usable for the
        // second.
        for (const bool selected : {false, true}) {
            SCOPED_TRACE(name + (selected ? " selected" : " all"));
            const fs::path out = dir / "out";
            try {
                if (selected) {
                    reader.extractEntries({name}, out, {});
                } else {
                    reader.extractAll(out, {});
                }
                EXPECT_FALSE(kOnWindows) << "extracted";
                EXPECT_EQ(test::readFile(out / pathFromUtf8(name)), kContent);
            } catch (const Corrupted& e) {
                EXPECT_TRUE(kOnWindows) << e.what();
                // The message gives the name as stored, not the path it would have had on disk.
                EXPECT_EQ(std::string(e.what()), "corrupted archive: unsafe entry path: " + name);
                // Nothing but the folder that came first.
                for (const auto& path : test::listTree(dir.path())) {
                    EXPECT_TRUE(path == "a." + kind || path == "out" || path == "out/first") << path;
                }
            }
            // Clears the output so that nothing left by this pass can satisfy the next. A folder
            // that was never made is no error here.
            fs::remove_all(out);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ReaderWindowsNames, ::testing::Values("kiv", "alz", "zip"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             return std::string(param.param);
                         });

}  // namespace
}  // namespace kiv::any
