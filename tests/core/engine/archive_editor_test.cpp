// Changing zip and 7z archives through the binding's editor.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "any/engine_support.h"
#include "common/errors.h"
#include "engine/archive_editor.h"
#include "engine/archive_writer.h"
#include "engine/error.h"
#include "engine_presence.h"
#include "fixture_writers.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "support/tree.h"
#include "tools.h"

namespace kiv::engine {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// A type of the test's own: catching it proves that the callback's very exception came back, not
// an Error made on the way.
struct StopHere {};

// Each test gets its own folder with new.txt ready to be added. writeArchive puts its sources
// under src and the archive at the top, and contents reads an archive back through a separate
// reader, so the checks do not depend on the editor's own state.
class EngineArchiveEditor : public ::testing::Test {
  protected:
    void SetUp() override {
        KIV_REQUIRE_ENGINE();
        test::writeFile(dir / "new.txt", test::textBytes(777));
    }

    const Library& library() const { return any::loadEngine(); }

    // Writes one.txt, two.bin and three.txt into a new archive. A test that needs the original
    // content of two.bin can read it from src afterwards.
    fs::path writeArchive(Format format, const std::string& name, const std::string& password = "",
                          bool hideNames = false) {
        test::writeFile(dir / "src" / "one.txt", test::textBytes(3000));
        test::writeFile(dir / "src" / "two.bin", test::randomBytes(100000));
        test::writeFile(dir / "src" / "three.txt", test::textBytes(10));
        ArchiveWriter writer(library(), format);
        // Some tests write the same archive name again in one folder, as the stopped edits do for
        // each way of stopping.
        writer.setOverwriteMode(OverwriteMode::Overwrite);
        writer.setPassword(password, hideNames);
        for (const char* file : {"one.txt", "two.bin", "three.txt"}) {
            writer.addFile(dir / "src" / file);
        }
        writer.compressTo(dir / name);
        return dir / name;
    }

    // Item path -> content, through a fresh reader.
    std::map<std::string, Bytes> contents(const fs::path& archive, const std::string& password = "") {
        ArchiveReader reader(library(), archive, Format::Auto, password);
        // Each call extracts into a folder of its own, so files from an earlier extraction cannot
        // slip into the map.
        const fs::path out = dir / ("out-" + std::to_string(++extractions_));
        reader.extractTo(out);
        return test::readTree(out);
    }

    // 7z orders its items by kind, not as they were added.
    static std::uint32_t indexOf(const ArchiveReader& reader, const std::string& path) {
        // An editor can be passed here as well as a reader. A missing path throws, so a test
        // cannot go on with a wrong index.
        for (const ArchiveItem& item : reader.items()) {
            if (item.path == path) {
                return item.index;
            }
        }
        throw std::runtime_error("no item " + path);
    }

    test::TempDir dir;

  private:
    int extractions_ = 0;
};

const std::pair<Format, const char*> kFormats[] = {{Format::Zip, "a.zip"}, {Format::SevenZip, "a.7z"}};

TEST_F(EngineArchiveEditor, DeletesRenamesAndAddsInOneWrite) {
    for (const auto& [format, name] : kFormats) {
        SCOPED_TRACE(name);
        const fs::path archive = writeArchive(format, name);
        ArchiveEditor editor(library(), archive, format, "");
        ASSERT_EQ(editor.items().size(), 3u);
        editor.deleteItem(indexOf(editor, "one.txt"));
        // This index is looked up after one.txt was marked for deletion and must still lead to
        // three.txt: changes wait for applyChanges and do not renumber the items in between.
        editor.renameItem(indexOf(editor, "three.txt"), "moved/three.txt");
        editor.addFile(dir / "new.txt", "docs/new.txt");
        editor.applyChanges();
        // Applying the changes ends the editor's use of the archive, so extracting through it
        // afterwards is an error.
        EXPECT_THROW(editor.extractTo(dir / "closed"), Error);

        // The 7z tool gives a second opinion on the rewritten archive, independent of the binding
        // that wrote it.
        test::runTool(dir.path(), {"7z", "t", name});
        const std::map<std::string, Bytes> expected = {{"two.bin", test::readFile(dir / "src" / "two.bin")},
                                                       {"moved/three.txt", test::textBytes(10)},
                                                       {"docs/new.txt", test::textBytes(777)}};
        EXPECT_EQ(contents(archive), expected);
    }
}

TEST_F(EngineArchiveEditor, ARenamedItemKeepsItsTimeAndSize) {
    const fs::path archive = dir / "t.zip";
    test::writeFile(archive, test::zipArchive({{"a/x.txt", test::textBytes(40)}}));
    // The item is copied out of a temporary reader, which is gone at the end of this statement; a
    // reference into its list would dangle.
    const ArchiveItem before = ArchiveReader(library(), archive, Format::Auto, "").items()[0];
    {
        // The scope destroys the editor before the archive is opened again for comparison.
        ArchiveEditor editor(library(), archive, Format::Zip, "");
        editor.renameItem(0, "b/x.txt");
        editor.applyChanges();
    }
    const ArchiveItem after = ArchiveReader(library(), archive, Format::Auto, "").items()[0];
    EXPECT_EQ(after.path, "b/x.txt");
    EXPECT_EQ(after.size, before.size);
    EXPECT_EQ(after.mtimeTicks, before.mtimeTicks);
}

TEST_F(EngineArchiveEditor, EncryptedNamesStayEncrypted) {
    const fs::path archive = writeArchive(Format::SevenZip, "h.7z", "Secret1", true);
    {
        ArchiveEditor editor(library(), archive, Format::SevenZip, "Secret1");
        EXPECT_TRUE(editor.namesEncrypted());
        // Which item goes does not matter here, only the count: three less one plus the added file
        // makes three again.
        editor.deleteItem(1);
        editor.addFile(dir / "new.txt", "new.txt");
        editor.applyChanges();
    }
    // With the names encrypted, the list itself needs the password, so opening already fails and
    // not just extracting.
    EXPECT_THROW(ArchiveReader(library(), archive, Format::Auto, ""), Error);
    const test::ToolResult listing = test::tryTool(dir.path(), {"7z", "l", "-pWrong", "h.7z"});
    EXPECT_NE(listing.status, 0);
    // If the edit had written the new list in the clear, the added name would show up in the
    // tool's output.
    EXPECT_EQ(listing.output.find("new.txt"), std::string::npos);
    ArchiveReader reader(library(), archive, Format::Auto, "Secret1");
    EXPECT_TRUE(reader.namesEncrypted());
    ASSERT_EQ(reader.items().size(), 3u);
    for (const ArchiveItem& item : reader.items()) {
        EXPECT_TRUE(item.isEncrypted) << item.path;  // the added file too
    }
    test::runTool(dir.path(), {"7z", "t", "-pSecret1", "h.7z"});
}

TEST_F(EngineArchiveEditor, ReadingEncryptedSolidDataNeedsThePassword) {
    // Deleting from a solid 7z block means decoding the rest of it again.
    const fs::path archive = writeArchive(Format::SevenZip, "p.7z", "Secret1");
    const Bytes original = test::readFile(archive);
    {
        // Opening works without the password because only the data is encrypted, not the names.
        // The missing password shows only when applyChanges has to decode what remains.
        ArchiveEditor editor(library(), archive, Format::SevenZip, "");
        editor.deleteItem(0);
        EXPECT_THROW(editor.applyChanges(), Error);
    }
    EXPECT_EQ(test::readFile(archive), original);
    ArchiveEditor editor(library(), archive, Format::SevenZip, "Secret1");
    editor.deleteItem(0);
    editor.applyChanges();
    // The failed attempt changed nothing, so one item is deleted in total and two of the three are
    // left.
    EXPECT_EQ(contents(archive, "Secret1").size(), 2u);
}

TEST_F(EngineArchiveEditor, AStoppedEditLeavesTheArchiveByteForByte) {
    for (const auto& [format, name] : kFormats) {
        for (const bool throws : {true, false}) {
            SCOPED_TRACE(std::string(name) + (throws ? " throws" : " answers false"));
            const fs::path archive = writeArchive(format, name);
            const Bytes original = test::readFile(archive);
            // Taken after the archive is written and compared as a whole tree, so a temporary file
            // left by the stopped edit would show as an extra name.
            const std::set<std::string> before = test::listTree(dir.path());
            ArchiveEditor editor(library(), archive, format, "");
            editor.deleteItem(0);
            editor.addFile(dir / "src" / "two.bin", "copy.bin");
            if (throws) {
                // The return type is spelled out because a lambda that only throws would be
                // deduced to return void, not the bool a progress callback answers with.
                editor.setProgressCallback([](std::uint64_t) -> bool { throw StopHere{}; });
                EXPECT_THROW(editor.applyChanges(), StopHere);
            } else {
                editor.setProgressCallback([](std::uint64_t) { return false; });
                // An answer of false carries no exception of the caller's, so the stop is reported
                // as the engine's Error.
                EXPECT_THROW(editor.applyChanges(), Error);
            }
            EXPECT_EQ(test::readFile(archive), original);
            EXPECT_EQ(test::listTree(dir.path()), before);
        }
    }
}

TEST_F(EngineArchiveEditor, BadIndicesAndNamesAreRefused) {
    const fs::path archive = writeArchive(Format::Zip, "a.zip");
    ArchiveEditor editor(library(), archive, Format::Zip, "");
    // The three items have indices 0 to 2, so 3 is the first one past the end.
    EXPECT_THROW(editor.deleteItem(3), Error);
    EXPECT_THROW(editor.renameItem(3, "x"), Error);
    EXPECT_THROW(editor.renameItem(0, ""), Error);
    // A bad name or a missing source is refused as the change is queued, without waiting for
    // applyChanges. "../x" would lead out of the folder that the archive is extracted to.
    EXPECT_THROW(editor.addFile(dir / "new.txt", "../x"), KivError);
    EXPECT_THROW(editor.addFile(dir / "missing.txt", "x"), KivError);
}

}  // namespace
}  // namespace kiv::engine
